/*
 * Sets up the desktop updater in the background and lets checks wait for that setup. build()
 * returns its state at once, while _initialize hands over the feed address and then the interval.
 * The two sides meet in _initialization, which is completed on success and on failure, and in
 * _initialized, which tells the two apart. Errors from the updater end in the log.
 */
#include "features/app/domain/desktop_auto_updater_notifier.h"

#include "features/app/domain/app_update_providers.h"
#include "features/app/domain/auto_updater_client.h"
#include "platform/async/fire_and_forget.h"
#include "platform/config/build_settings.h"
#include "platform/errors/z_exception.h"
#include "providers/data_providers.h"
#include "utils/quenlar_logger.h"

QString DesktopAutoUpdaterNotifier::feedUrlFor(const QString &backendUrl, const QString &platform)
{
    QString base = backendUrl;
    // The appended path brings its own slash: "base/" and "base" give the same address.
    if (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base + QStringLiteral("/storage/v1/object/public/quenlar_public/downloads/appcast-") + platform
           + QStringLiteral(".xml");
}

DesktopAutoUpdaterState DesktopAutoUpdaterNotifier::build()
{
    const QString feedUrl = feedUrlFor(ref().read(updateBackendUrlProvider), ref().read(appUpdatePlatformProvider));
    // Must come before _initialize starts, since that dereferences the optional before its first
    // suspension.
    _initialization.emplace();
    fireAndForget(_initialize(feedUrl), QStringLiteral("DesktopAutoUpdaterNotifier initialize"));
    return DesktopAutoUpdaterState{feedUrl};
}

QCoro::Task<void> DesktopAutoUpdaterNotifier::_initialize(QString feedUrl)
{
    const ZOwnerGuard alive = keepAlive();
    // A copy, so that the completion can still be reached after the notifier is gone.
    ZCompletion<void> done = *_initialization;
    std::shared_ptr<QuenlarLogger> logger;
    std::exception_ptr failure;
    try {
        logger = ref().read(loggerProvider);
        const std::shared_ptr<AutoUpdaterClient> client = ref().read(autoUpdaterClientProvider);
        co_await client->setFeedURL(feedUrl);
        co_await client->setScheduledCheckInterval(AutoUpdaterClient::kScheduledCheckInterval);
    } catch (...) {
        failure = std::current_exception();
    }
    // The notifier may have been released during the awaits, so its members are touched only while
    // the guard holds.
    if (alive) {
        _initialized = !failure;
        if (logger) {
            if (failure)
                logger->w(QStringLiteral("Desktop auto-updater init failed: ") + errorText(failure));
            else
                logger->i(QStringLiteral("Desktop auto-updater initialized: ") + feedUrl);
        }
    }
    // Outside the guard and after the catch on purpose: a check that waits for this would
    // otherwise never resume.
    done.complete();
}

QCoro::Task<void> DesktopAutoUpdaterNotifier::checkForUpdates()
{
    const ZOwnerGuard alive = keepAlive();
    if (_initialization) {
        const ZCompletion<void> pending = *_initialization;
        co_await pending.wait();
    }
    // The wait may have outlasted the notifier, so the guard is tested before the member. After a
    // failed setup the check ends quietly, as the failure is already in the log.
    if (!alive || !_initialized)
        co_return;
    std::shared_ptr<QuenlarLogger> logger;
    try {
        logger = ref().read(loggerProvider);
        const std::shared_ptr<AutoUpdaterClient> client = ref().read(autoUpdaterClientProvider);
        co_await client->checkForUpdates();
    } catch (...) {
        // The logger is null if reading it was what failed.
        if (logger)
            logger->w(QStringLiteral("Desktop auto-updater check failed: ") + errorText(std::current_exception()));
    }
}
