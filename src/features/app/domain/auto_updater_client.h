#pragma once

#include <QCoroTask>
#include <QString>

#include <chrono>
#include <memory>

class ZDesktopUpdater;

// Forwards to the program's desktop updater. One shared instance; it keeps no state of its own.
class AutoUpdaterClient {
public:
    static constexpr std::chrono::seconds kScheduledCheckInterval{3600};

    explicit AutoUpdaterClient(std::shared_ptr<ZDesktopUpdater> updater);

    QCoro::Task<void> setFeedURL(QString feedUrl);
    QCoro::Task<void> setScheduledCheckInterval(std::chrono::seconds interval);
    // A check in the foreground: the user asked for it and sees its outcome.
    QCoro::Task<void> checkForUpdates();

    ZDesktopUpdater &updater() const { return *_updater; }

private:
    std::shared_ptr<ZDesktopUpdater> _updater;
};
