/*
 * Runs an update as a chain of steps: fetch the feed, pick the newest item, ask the user, then
 * download, verify, save and launch the installer. The chain lives in _check; checkForUpdates
 * wraps it, and the timer enters there too, so the _checking flag keeps runs from overlapping. A
 * failed step ends the chain, with _fail writing the log and, where wanted, telling the user. The
 * updater may be destroyed while a coroutine is suspended, so after a co_await its members are
 * touched only once the owner guard has been tested.
 */
#include "platform/updater/desktop_updater.h"

#include "platform/async/fire_and_forget.h"
#include "platform/async/owner_guard.h"
#include "platform/async/scheduler.h"
#include "platform/errors/z_exception.h"
#include "platform/updater/appcast_reader.h"
#include "platform/updater/installer_launcher.h"
#include "platform/updater/update_signature_verifier.h"
#include "platform/updater/update_transport.h"
#include "platform/updater/update_url_policy.h"
#include "platform/updater/update_user_interface.h"
#include "platform/updater/version_comparison.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

constexpr std::chrono::milliseconds kFeedTimeout = std::chrono::seconds(30);
// At the 1 GiB limit of kMaxInstallerBytes, 15 minutes ask for about 1.2 MB per second on average.
constexpr std::chrono::milliseconds kInstallerTimeout = std::chrono::minutes(15);

// The name comes from the feed, so it is reduced to a plain file name inside the download folder:
// "..my app.exe" becomes "..my_app.exe" and then "my_app.exe". A URL path ending in a slash has no
// file name and gives "installer".
QString safeFileName(const QUrl &url)
{
    QString name = url.fileName();
    name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9._-]")), QStringLiteral("_"));
    while (name.startsWith(QLatin1Char('.')))
        name.remove(0, 1);
    return name.isEmpty() ? QStringLiteral("installer") : name;
}

} // namespace

ZDesktopUpdater::ZDesktopUpdater(ZDesktopUpdaterOptions options, QObject *parent)
    : QObject(parent), _options(std::move(options))
{
    if (!_options.scheduler)
        _options.scheduler = zDefaultScheduler();
}

ZDesktopUpdater::~ZDesktopUpdater() = default;

void ZDesktopUpdater::setFeedUrl(const QUrl &url) { _feedUrl = url; }

void ZDesktopUpdater::setScheduledCheckInterval(std::chrono::seconds interval)
{
    // Thrown before anything changes, so a refused interval leaves the current schedule running. A
    // zero interval would make the timer re-arm itself without a pause.
    if (interval.count() <= 0)
        throw ZArgumentError(QStringLiteral("interval"), QStringLiteral("Must be positive."),
                             QString::number(interval.count()));
    _interval = interval;
    _scheduleNext();
}

void ZDesktopUpdater::_scheduleNext()
{
    // The handle cancels the callback when this updater goes, so `this` stays valid inside it.
    _nextCheck = _options.scheduler->schedule(_interval, [this] {
        // Booked before the check starts, so the interval runs from timer to timer however long a
        // check takes. If the previous check is still waiting, the new one just returns busy.
        _scheduleNext();
        fireAndForget(checkForUpdates(true), QStringLiteral("ZDesktopUpdater scheduled check"));
    });
}

QString ZDesktopUpdater::installedBuildVersion() const
{
    if (_options.installedBuild.isEmpty())
        return _options.installedVersion;
    return _options.installedVersion + QLatin1Char('.') + _options.installedBuild;
}

QCoro::Task<ZDesktopUpdater::Outcome> ZDesktopUpdater::checkForUpdates(bool inBackground)
{
    // A refused call returns before the flag is touched and emits no checkFinished; that signal
    // belongs to the run in progress.
    if (_checking)
        co_return Outcome::busy;
    const ZOwnerGuard alive(this);
    _checking = true;
    // Stays `failed` when _check throws, so an unexpected exception still ends in a regular
    // outcome.
    Outcome outcome = Outcome::failed;
    try {
        outcome = co_await _check(inBackground);
    } catch (...) {
        if (alive)
            _fail(ZUpdateFailure::unavailable,
                  QStringLiteral("The update check failed: ") + errorText(std::current_exception()), !inBackground);
    }
    if (!alive)
        co_return outcome;
    // Cleared before the signal, so a slot may start another check at once. After the signal only
    // the local outcome is read.
    _checking = false;
    Q_EMIT checkFinished(outcome);
    co_return outcome;
}

void ZDesktopUpdater::_fail(ZUpdateFailure failure, const QString &message, bool tellUser)
{
    // The log sink gets the detailed text whether or not the user is told; the user sees only the
    // failure's category. Both receivers are optional, as this also runs when no user interface is
    // set.
    if (_options.warn)
        _options.warn(message);
    if (tellUser && _options.userInterface)
        _options.userInterface->showFailure(failure);
}

QCoro::Task<ZDesktopUpdater::Outcome> ZDesktopUpdater::_check(bool inBackground)
{
    const ZOwnerGuard alive(this);
    const bool tellUser = !inBackground;
    // setFeedUrl must have been called before the first check. A missing signing key does not stop
    // the check here; it is refused later, once the user has accepted an update.
    if (_feedUrl.isEmpty() || !_options.transport || !_options.userInterface || !_options.launcher) {
        _fail(ZUpdateFailure::unavailable, QStringLiteral("The updater is not set up."), tellUser);
        co_return Outcome::notConfigured;
    }
    if (!ZUpdateUrlPolicy::isAllowed(_feedUrl)) {
        _fail(ZUpdateFailure::unverified, QStringLiteral("The update feed must be fetched over https."), tellUser);
        co_return Outcome::failed;
    }

    // This local reference keeps the transport alive during the fetch even if the updater, and
    // _options with it, is destroyed meanwhile.
    const std::shared_ptr<ZUpdateTransport> transport = _options.transport;
    QByteArray feed;
    try {
        feed = co_await transport->fetch(_feedUrl, kMaxFeedBytes, kFeedTimeout);
    } catch (...) {
        if (alive)
            _fail(ZUpdateFailure::unavailable,
                  QStringLiteral("The update feed could not be loaded: ") + errorText(std::current_exception()),
                  tellUser);
        co_return Outcome::failed;
    }
    if (!alive)
        co_return Outcome::failed;

    std::optional<ZAppcastItem> newest;
    try {
        newest = ZAppcastReader::newest(ZAppcastReader::read(feed, _options.osMarkers));
    } catch (...) {
        _fail(ZUpdateFailure::unavailable,
              QStringLiteral("The update feed could not be read: ") + errorText(std::current_exception()), tellUser);
        co_return Outcome::failed;
    }
    const QString installed = installedBuildVersion();
    // Equal or older builds are never offered: installing one would be a downgrade.
    if (!newest || ZVersionComparison::compare(newest->version, installed) <= 0) {
        // A scheduled check that finds nothing newer ends silently.
        if (tellUser)
            _options.userInterface->showUpToDate(_options.installedVersion);
        co_return Outcome::upToDate;
    }

    // Held locally for the same reason as the transport: the question can stay open longer than
    // this updater lives.
    const std::shared_ptr<ZUpdateUserInterface> userInterface = _options.userInterface;
    const bool accepted = co_await userInterface->confirmInstall(*newest, _options.installedVersion);
    if (!alive)
        co_return Outcome::failed;
    if (!accepted)
        co_return Outcome::declined;

    // From here on the user is waiting for the installer: every failure is shown.
    const ZAppcastItem item = *newest;
    // The feed names this address itself, so having passed the policy for the feed URL says
    // nothing about it.
    if (!ZUpdateUrlPolicy::isAllowed(item.installerUrl)) {
        _fail(ZUpdateFailure::unverified, QStringLiteral("The installer must be downloaded over https."), true);
        co_return Outcome::failed;
    }
    // The key, the signature's presence and the published length are tested before the download,
    // so no transfer is spent on an installer that would be refused anyway.
    if (_options.publicKeyBase64.trimmed().isEmpty()) {
        _fail(ZUpdateFailure::unverified,
              QStringLiteral("This build has no update signing key; the installer cannot be checked."), true);
        co_return Outcome::failed;
    }
    if (item.edSignature.isEmpty()) {
        _fail(ZUpdateFailure::unverified, QStringLiteral("The installer is not signed."), true);
        co_return Outcome::failed;
    }
    if (item.length && *item.length > kMaxInstallerBytes) {
        _fail(ZUpdateFailure::unverified, QStringLiteral("The installer is larger than allowed."), true);
        co_return Outcome::failed;
    }

    QByteArray installer;
    try {
        // A published length becomes the download limit; without one the limit is
        // kMaxInstallerBytes.
        installer =
            co_await transport->fetch(item.installerUrl, item.length.value_or(kMaxInstallerBytes), kInstallerTimeout);
    } catch (...) {
        if (alive)
            _fail(ZUpdateFailure::unavailable,
                  QStringLiteral("The installer could not be downloaded: ") + errorText(std::current_exception()),
                  true);
        co_return Outcome::failed;
    }
    if (!alive)
        co_return Outcome::failed;

    // The fetch limit already stops a longer body, so this catches a short one: 900 bytes for a
    // published length of 1000 are refused.
    if (item.length && installer.size() != *item.length) {
        _fail(ZUpdateFailure::unverified, QStringLiteral("The downloaded installer does not have the published size."),
              true);
        co_return Outcome::failed;
    }
    if (!ZUpdateSignatureVerifier::verify(installer, item.edSignature, _options.publicKeyBase64)) {
        _fail(ZUpdateFailure::unverified,
              QStringLiteral("The downloaded installer's signature is not valid; it was not started."), true);
        co_return Outcome::failed;
    }

    const QString path = _saveInstaller(item, installer);
    // _saveInstaller has already reported its own failure; a second _fail here would show the user
    // two messages.
    if (path.isEmpty())
        co_return Outcome::failed;
    if (!_options.launcher->launch(path, _options.installerArguments)) {
        _fail(ZUpdateFailure::notStarted, QStringLiteral("The installer could not be started."), true);
        co_return Outcome::failed;
    }
    co_return Outcome::installerStarted;
}

// Returns the path of the saved and re-verified installer, or an empty string after reporting the
// failure.
QString ZDesktopUpdater::_saveInstaller(const ZAppcastItem &item, const QByteArray &data)
{
    QString folder = _options.downloadFolder;
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/updates");
    QDir dir;
    if (!dir.mkpath(folder)) {
        _fail(ZUpdateFailure::notStarted, QStringLiteral("The installer could not be saved."), true);
        return {};
    }
    // Only the owner may enter or change the folder, which keeps other accounts from swapping the
    // file between the check and the launch.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QString path = QDir(folder).filePath(safeFileName(item.installerUrl));
    // QSaveFile writes to a temporary file and renames it on commit, so a failed or short write
    // never leaves a partial installer under the final name.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit()) {
        _fail(ZUpdateFailure::notStarted, QStringLiteral("The installer could not be saved."), true);
        return {};
    }
    // The owner's execute permission is needed where the system starts the file directly.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // Checked again from the disk, right before it runs.
    QFile saved(path);
    if (!saved.open(QIODevice::ReadOnly)
        || !ZUpdateSignatureVerifier::verify(saved.readAll(), item.edSignature, _options.publicKeyBase64)) {
        // A file that fails the second check is deleted so that it cannot be started later by
        // hand.
        QFile::remove(path);
        _fail(ZUpdateFailure::unverified,
              QStringLiteral("The saved installer's signature is not valid; it was not started."), true);
        return {};
    }
    return path;
}

#include "moc_desktop_updater.cpp"
