#pragma once

#include "features/authentication/domain/auth_state.h"
#include "features/settings/domain/user_settings.h"
#include "platform/state/async_notifier.h"
#include "platform/state/async_notifier_provider.h"
#include "platform/state/provider.h"

#include <nlohmann/json.hpp>

#include <QString>

#include <QCoroTask>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

enum class ZSettingsLanguageSyncAction {
    none,
    hydrateLocalFromSettings
};

// The signed-in user's settings row. Each build loads it, creates it for a user without one, seeds the detected
// time zone when the row has none, and makes the row's language the application's. While nobody is signed in
// the value is the default record. A failed build is retried by the standard rule.
//
// The three changes run one after another, in the order requested, inside a session that lasts from one build
// to the next and belongs to one signed-in user. When the session ends (sign-out, another user, a rebuild),
// waiting changes fail with ZSettingsMutationSupersededException without sending anything, and a running change
// finishes its request but does not publish. A change that fails otherwise is reported under its context and
// rethrown. Only the keys a change wrote are taken from the server's answer. settingsMutationPendingProvider is
// true while changes are queued or running.
class SettingsNotifier : public ZAsyncNotifier<UserSettings> {
public:
    // The fields of updateNotificationSettings; each one only when given.
    struct NotificationChanges {
        std::optional<bool> emailCriticalAlerts;
        std::optional<bool> emailWeeklySummary;
        std::optional<bool> newsletterSubscribed;
        std::optional<QString> timezone;
        // Anything normalizeWeeklySummaryTimeMinutes accepts (a number or numeric text).
        std::optional<nlohmann::json> weeklySummaryTimeMinutes;
        std::optional<QString> weeklySummaryWeekday;
    };

    QCoro::Task<UserSettings> build() override;

    QCoro::Task<void> updateThreshold(int threshold);
    // Any language code or tag; stored as the tag of a supported locale. While signed out only the application
    // locale and the shown record change.
    QCoro::Task<void> updateLanguage(QString language);
    // Sends nothing when no field is given. A schedule field (or the weekly e-mail switch) on a row without a
    // real zone also writes the detected zone.
    QCoro::Task<void> updateNotificationSettings(NotificationChanges changes);

    static ZSettingsLanguageSyncAction resolveSettingsLanguageSyncAction(const QString &currentTag,
                                                                         const QString &storedTag);

    struct Session;
    struct Holder;

private:
    using Change = std::function<QCoro::Task<void>(std::shared_ptr<Session>)>;

    std::shared_ptr<Session> _beginMutationSession(ZAuthState authState, std::optional<QString> userId);
    static bool _isMutationSessionCurrent(const std::shared_ptr<Holder> &holder,
                                          const std::shared_ptr<Session> &session);
    static void _ensureMutationSessionCurrent(const std::shared_ptr<Holder> &holder,
                                              const std::shared_ptr<Session> &session);
    static UserSettings _requireAuthenticatedSettings(const std::shared_ptr<Holder> &holder,
                                                      const std::shared_ptr<Session> &session);
    static QCoro::Task<UserSettings> _runTimedBootstrapOperation(std::shared_ptr<Holder> holder,
                                                                 QCoro::Task<UserSettings> operation, QString label);
    static QCoro::Task<UserSettings> _syncLanguageSetting(std::shared_ptr<Holder> holder, UserSettings row,
                                                          std::shared_ptr<Session> session);
    static QCoro::Task<void> _setLocaleForMutation(std::shared_ptr<Holder> holder, std::shared_ptr<Session> session,
                                                   QString tag);
    static QCoro::Task<UserSettings> _seedMissingScheduleSettings(std::shared_ptr<Holder> holder, QString userId,
                                                                  UserSettings row, std::shared_ptr<Session> session);
    static QCoro::Task<void> _enqueueSettingsMutation(std::shared_ptr<Holder> holder, Change change);
    static void _publishMutationPending(const std::shared_ptr<Holder> &holder, const std::shared_ptr<Session> &session,
                                        bool pending);
    // The write bounded by the mutation time-out. The row is reloaded from the server once the queue drains when
    // the write may have landed unseen: its reply came after the time-out, or its request ended by its own
    // deadline or was aborted.
    static QCoro::Task<UserSettings> _runTimedRemoteMutation(std::shared_ptr<Holder> holder,
                                                             std::shared_ptr<Session> session,
                                                             QCoro::Task<UserSettings> operation);
    static void _markServerReloadNeeded(const std::shared_ptr<Holder> &holder, const std::shared_ptr<Session> &session);
    static void _scheduleServerReloadIfDrained(const std::shared_ptr<Holder> &holder,
                                               const std::shared_ptr<Session> &session);
    static UserSettings _mergeMutationResponse(const std::shared_ptr<Holder> &holder,
                                               const std::shared_ptr<Session> &session, const UserSettings &stored,
                                               const std::vector<std::string> &changedKeys);
    static QCoro::Task<void> _reportMutationError(std::shared_ptr<Holder> holder, std::exception_ptr error,
                                                  QString context);
    // The failure rule of every change: superseded stays superseded, a failure of an ended session becomes
    // superseded, anything else is reported under `context`; then it is rethrown.
    static QCoro::Task<void> _failChange(std::shared_ptr<Holder> holder, std::shared_ptr<Session> session,
                                         std::exception_ptr error, QString context);
    static void _publish(const std::shared_ptr<Session> &session, UserSettings value);
    static QCoro::Task<void> _updateThreshold(std::shared_ptr<Holder> holder, std::shared_ptr<Session> session,
                                              int threshold);
    static QCoro::Task<void> _updateLanguage(std::shared_ptr<Holder> holder, std::shared_ptr<Session> session,
                                             QString language);
    static QCoro::Task<void> _updateNotificationSettings(std::shared_ptr<Holder> holder,
                                                         std::shared_ptr<Session> session, NotificationChanges changes);

    std::shared_ptr<Holder> _holder;
};

extern const ZAsyncNotifierProvider<SettingsNotifier> settingsNotifierProvider;
// The limit of each load or write of a build; zero or less means 15 seconds.
extern const ZProvider<std::chrono::milliseconds> settingsBootstrapTimeoutProvider;
// The limit of each change's write and of the report after a failed change; zero or less means 15 seconds.
extern const ZProvider<std::chrono::milliseconds> settingsMutationTimeoutProvider;
