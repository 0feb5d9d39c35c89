#pragma once

#include "platform/async/scheduled_task.h"
#include "platform/updater/appcast_item.h"
#include "platform/updater/update_user_interface.h"

#include <QByteArray>
#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>

class ZInstallerLauncher;
class ZScheduler;
class ZUpdateTransport;

struct ZDesktopUpdaterOptions {
    QString installedVersion; // e.g. "1.2.0"
    QString installedBuild; // e.g. "5"; the compared build version is "<version>.<build>"
    QStringList osMarkers; // preferred sparkle:os markers of this machine
    QByteArray publicKeyBase64; // the Ed25519 key installers are signed with; empty: nothing is ever installed
    std::shared_ptr<ZUpdateTransport> transport;
    std::shared_ptr<ZUpdateUserInterface> userInterface;
    std::shared_ptr<ZInstallerLauncher> launcher;
    std::shared_ptr<ZScheduler> scheduler; // empty: real timers
    QString downloadFolder; // empty: "updates" in the per-user cache folder
    // What the installer is started with: the silent-install flag of the setup program this project builds. The
    // feed's signature covers the installer's bytes only, so arguments the feed lists are never used.
    QStringList installerArguments{QStringLiteral("/SILENT")};
    std::function<void(const QString &)> warn; // log sink for failures nobody is shown
};

// The program's own updater: reads the update feed, offers the newest build for this machine when it is newer
// than the installed one, downloads its installer, checks length and Ed25519 signature and only then starts it.
//
// Nothing unchecked runs: the feed and the installer must come over https (plain http only from a loopback
// host), an item that is not newer than the installed build is never installed, an installer without a valid
// signature by the built-in key is refused, and a checked installer runs with this build's arguments only. The
// feed's version numbers are taken as served: a signed older installer listed as newer is offered. A check the user
// asked for reports every failure; a scheduled check reports failures from the moment it offered an update (before that
// it only logs, so an offline machine is not interrupted every hour).
class ZDesktopUpdater : public QObject {
    Q_OBJECT
public:
    enum class Outcome {
        upToDate,
        declined,
        installerStarted,
        failed,
        busy,
        notConfigured
    };
    Q_ENUM(Outcome)

    static constexpr qint64 kMaxFeedBytes = 1048576;
    static constexpr qint64 kMaxInstallerBytes = qint64(1) << 30;

    explicit ZDesktopUpdater(ZDesktopUpdaterOptions options, QObject *parent = nullptr);
    ~ZDesktopUpdater() override;

    void setFeedUrl(const QUrl &url);
    QUrl feedUrl() const { return _feedUrl; }
    // Checks in the background every `interval` from now on (the first check after one interval).
    void setScheduledCheckInterval(std::chrono::seconds interval);
    std::chrono::seconds scheduledCheckInterval() const { return _interval; }

    // One check; a check asked for while one runs returns `busy`. Never throws.
    QCoro::Task<Outcome> checkForUpdates(bool inBackground);
    bool isChecking() const { return _checking; }

    // The build version the feed's versions are compared with.
    QString installedBuildVersion() const;

Q_SIGNALS:
    void checkFinished(ZDesktopUpdater::Outcome outcome);

private:
    QCoro::Task<Outcome> _check(bool inBackground);
    void _scheduleNext();
    void _fail(ZUpdateFailure failure, const QString &message, bool tellUser);
    QString _saveInstaller(const ZAppcastItem &item, const QByteArray &data);

    ZDesktopUpdaterOptions _options;
    QUrl _feedUrl;
    std::chrono::seconds _interval{0};
    ZScheduledTask _nextCheck;
    bool _checking = false;
};
