#pragma once

#include "platform/async/completion.h"
#include "platform/state/notifier.h"

#include <QCoroTask>
#include <QString>

#include <optional>

struct DesktopAutoUpdaterState {
    QString feedUrl;
    bool operator==(const DesktopAutoUpdaterState &) const = default;
};

// Hands the feed URL and the hourly schedule to the desktop updater once, and runs checks the user asks for.
class DesktopAutoUpdaterNotifier : public ZNotifier<DesktopAutoUpdaterState> {
public:
    DesktopAutoUpdaterState build() override;

    // Waits for a pending initialisation, then asks the updater for a foreground check when it was initialised.
    // Never fails.
    QCoro::Task<void> checkForUpdates();
    bool isInitialized() const { return _initialized; }

    // The backend base URL without one trailing "/", then the feed's path in public storage.
    static QString feedUrlFor(const QString &backendUrl, const QString &platform);

private:
    QCoro::Task<void> _initialize(QString feedUrl);

    bool _initialized = false;
    std::optional<ZCompletion<void>> _initialization;
};
