/*
 * Wires the update feature together as providers: the installed build's data, the lookup of the
 * latest published build, and the desktop updater with the client and notifier in front of it. A
 * check requested through desktopUpdateCheckerProvider goes to the notifier, from there to
 * AutoUpdaterClient and on to the one ZDesktopUpdater built here. The lookup for the availability
 * offer runs apart from that chain and goes through the version repository. Both sides take their
 * platform from appUpdatePlatformProvider, so that they speak of the same builds.
 */
#include "features/app/domain/app_update_providers.h"

#include "features/app/data/app_version_repository.h"
#include "features/app/data/bounded_update_transport.h"
#include "features/app/domain/auto_updater_client.h"
#include "platform/config/build_settings.h"
#include "platform/errors/z_exception.h"
#include "platform/updater/appcast_reader.h"
#include "platform/updater/desktop_updater.h"
#include "platform/updater/process_installer_launcher.h"
#include "providers/data_providers.h"
#include "ui/widgets/update_dialogs.h"
#include "utils/quenlar_logger.h"

namespace {

QCoro::Task<PackageInfo> loadPackageInfo(ZRef)
{
    co_return PackageInfo{ZBuildSettings::appVersion(), ZBuildSettings::appBuildNumber()};
}

// Combines the installed build with the repository's answer. The providers are read before the
// first co_await, and the shared pointers stay in the coroutine's frame, so logger and repository
// live until it ends.
QCoro::Task<AppUpdateAvailability> loadAppUpdateAvailability(ZRef ref)
{
    const QString platform = ref.read(appUpdatePlatformProvider);
    const std::shared_ptr<QuenlarLogger> logger = ref.read(loggerProvider);
    const std::shared_ptr<ZAppVersionRepository> repository = ref.read(appVersionRepositoryProvider);
    const PackageInfo package = co_await ref.watchFuture(packageInfoProvider);
    bool ok = false;
    qint64 installedBuild = package.buildNumber.trimmed().toLongLong(&ok, 10);
    // Text that is no decimal integer, such as "12a" or an empty text, counts as build 0. At an
    // equal version a published build of 1 or more is then newer.
    if (!ok)
        installedBuild = 0;
    std::optional<AppVersionInfo> latest;
    try {
        latest = co_await repository->getLatestVersionFor(platform);
    } catch (...) {
        // The error stops here: latest stays empty and the task still yields a value, so those who
        // wait for the availability see "no update" and not a failure.
        logger->w(QStringLiteral("Latest app version lookup failed: ") + errorText(std::current_exception()));
    }
    co_return AppUpdateAvailability(platform, package.version, installedBuild, std::move(latest));
}

// A plain function and not a coroutine lambda: its parameter is copied into the coroutine's frame,
// while a lambda's captures would vanish with the lambda object during a suspension.
QCoro::Task<void> runDesktopCheck(ZProviderContainer *container)
{
    // Holding the notifier here keeps it alive while the check is suspended.
    const std::shared_ptr<DesktopAutoUpdaterNotifier> notifier = container->readNotifier(desktopAutoUpdaterProvider);
    co_await notifier->checkForUpdates();
}

} // namespace

const ZProvider<QString> appUpdatePlatformProvider{QStringLiteral("appUpdatePlatformProvider"),
                                                   [](ZRef &) { return QStringLiteral("windows"); }};

const ZProvider<QString> updateBackendUrlProvider{QStringLiteral("updateBackendUrlProvider"),
                                                  [](ZRef &) { return ZBuildSettings::backendUrl(); }};

const ZFutureProvider<PackageInfo> packageInfoProvider{QStringLiteral("packageInfoProvider"), &loadPackageInfo};

const ZFutureProvider<AppUpdateAvailability> appUpdateAvailabilityProvider{
    QStringLiteral("appUpdateAvailabilityProvider"), &loadAppUpdateAvailability};

const ZProvider<std::shared_ptr<ZDesktopUpdater>> desktopUpdaterProvider{
    QStringLiteral("desktopUpdaterProvider"), [](ZRef &ref) {
        const std::shared_ptr<QuenlarLogger> logger = ref.read(loggerProvider);
        ZDesktopUpdaterOptions options;
        options.installedVersion = ZBuildSettings::appVersion();
        options.installedBuild = ZBuildSettings::appBuildNumber();
        // The feed's installers for the platform whose published version app info shows.
        options.osMarkers = ZAppcastReader::osMarkersFor(ref.read(appUpdatePlatformProvider));
        options.publicKeyBase64 = ZBuildSettings::updatePublicKey().toLatin1();
        options.transport = std::make_shared<ZBoundedUpdateTransport>(ref.read(boundedHttpClientProvider));
        options.userInterface = std::make_shared<ZUpdateDialogs>();
        options.launcher = std::make_shared<ZProcessInstallerLauncher>();
        // The logger is captured by value, so it lives as long as the updater can call this.
        options.warn = [logger](const QString &message) { logger->w(message); };
        return std::make_shared<ZDesktopUpdater>(std::move(options));
    }};

const ZProvider<std::shared_ptr<AutoUpdaterClient>> autoUpdaterClientProvider{
    QStringLiteral("autoUpdaterClientProvider"),
    [](ZRef &ref) { return std::make_shared<AutoUpdaterClient>(ref.read(desktopUpdaterProvider)); }};

const ZNotifierProvider<DesktopAutoUpdaterNotifier> desktopAutoUpdaterProvider{
    QStringLiteral("desktopAutoUpdaterProvider")};

const ZProvider<std::function<QCoro::Task<void>()>> desktopUpdateCheckerProvider{
    QStringLiteral("desktopUpdateCheckerProvider"), [](ZRef &ref) -> std::function<QCoro::Task<void>()> {
        // The returned function outlives this callback's ref, so it captures the container's
        // address instead. The container must outlive every call of that function.
        ZProviderContainer *container = &ref.container();
        return [container] { return runDesktopCheck(container); };
    }};
