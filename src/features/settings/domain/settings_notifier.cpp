/*
 * Loads the signed-in user's settings row, creates or completes it where needed, and runs changes
 * to it one at a time. Each build begins a Session that retires the one before it. The change
 * coroutines are static and share the Holder and the Session, so they can outlast the instance,
 * and they check that the session is current before they publish. A change waits its turn, writes
 * to the server under a time limit, merges the answer into the state and publishes it. When a
 * write's outcome is in doubt, the holder is rebuilt once the queue is empty.
 */
#include "features/settings/domain/settings_notifier.h"

#include "features/authentication/data/authentication_repository.h"
#include "features/authentication/domain/auth_notifier.h"
#include "features/settings/data/preference_write_exception.h"
#include "features/settings/data/settings_repository.h"
#include "features/settings/data/shared_settings_row.h"
#include "features/settings/domain/settings_mutation_pending_notifier.h"
#include "features/settings/domain/settings_mutation_superseded_exception.h"
#include "features/settings/domain/weekly_summary_schedule.h"
#include "platform/async/completion.h"
#include "platform/async/fire_and_forget.h"
#include "platform/async/next_turn.h"
#include "platform/async/with_timeout.h"
#include "platform/errors/http_exceptions.h"
#include "platform/errors/timeout_exception.h"
#include "providers/data_providers.h"
#include "ui/locale/locale_notifier.h"
#include "ui/locale/localization.h"
#include "utils/app_error.h"
#include "utils/quenlar_logger.h"

#include <QDateTime>

namespace {

constexpr std::chrono::milliseconds kDefaultTimeout = std::chrono::seconds(15);
const QString kFallbackZone = QStringLiteral("Etc/UTC");

// 0 ms and -5 ms both become 15 s, while 1 ms is kept as given.
std::chrono::milliseconds positiveOrDefault(std::chrono::milliseconds value)
{
    return value > std::chrono::milliseconds::zero() ? value : kDefaultTimeout;
}

ZInstant localNow() { return ZInstant::fromDateTime(QDateTime::currentDateTime()); }

// A local record for when no row has been loaded. Its callers return or show it, and none of them
// sends it to the server.
UserSettings defaultRecord(const QString &userId)
{
    UserSettings settings;
    settings.userId = userId;
    settings.timezone = kFallbackZone;
    settings.updatedAt = localNow();
    return settings;
}

QString normalisedTag(const QString &languageCode) { return ZLocalization::localeForLanguageCode(languageCode).tag(); }

// `error` must not be null, since rethrowing a null exception_ptr is undefined; both callers hold
// or have tested a captured failure first.
bool isSuperseded(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const ZSettingsMutationSupersededException &) {
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace

// One mutation session: from one build of the holder to the next, for one signed-in user.
struct SettingsNotifier::Session {
    ZAuthState authState = ZAuthState::loading;
    std::optional<QString> userId;
    // The end of the change queue; it never fails.
    ZCompletion<void> queueTail;
    // Counts the changes waiting in the queue and the one running, so it falls to zero only when
    // the queue is drained.
    int pendingCount = 0;
    // The pointed-to int is never read: the pointer's identity is what distinguishes this session
    // in the set of pending owners.
    std::shared_ptr<const void> ownerToken = std::make_shared<int>(0);
    // A reload is due, while `reloadScheduled` says that a task is already waiting to do it; kept
    // apart, they let several marks end in one rebuild.
    bool reloadNeeded = false;
    bool reloadScheduled = false;
    bool active = true;
    // The instance whose build began the session, and that build's guard: the container holds the instance while
    // the build lasts, so the guard need not.
    SettingsNotifier *owner = nullptr;
    ZOwnerGuard ownerAlive;

    // The instance while its build lasts, else null.
    SettingsNotifier *liveOwner() const { return ownerAlive ? owner : nullptr; }
};

// What the holder keeps across its builds.
struct SettingsNotifier::Holder {
    explicit Holder(ZProviderContainer &owner) : owningContainer(owner), mounted(owner.guard()) {}
    ZProviderContainer &owningContainer;
    // Alive until the container is disposed.
    ZOwnerGuard mounted;
    std::shared_ptr<Session> session;
    std::shared_ptr<ZAuthenticationRepository> auth;
    std::shared_ptr<ZSettingsRepository> settings;
    std::shared_ptr<QuenlarLogger> logger;

    bool isMounted() const { return mounted.isAlive(); }
    // The container, or null once it was disposed.
    ZProviderContainer *container() const { return isMounted() ? &owningContainer : nullptr; }
    void invalidate() const
    {
        if (ZProviderContainer *c = container())
            c->invalidate(settingsNotifierProvider);
    }
    std::chrono::milliseconds bootstrapTimeout() const
    {
        ZProviderContainer *c = container();
        return c ? positiveOrDefault(c->read(settingsBootstrapTimeoutProvider)) : kDefaultTimeout;
    }
    std::chrono::milliseconds mutationTimeout() const
    {
        ZProviderContainer *c = container();
        return c ? positiveOrDefault(c->read(settingsMutationTimeoutProvider)) : kDefaultTimeout;
    }
};

namespace {

const ZProvider<std::shared_ptr<SettingsNotifier::Holder>> settingsHolderProvider{
    QStringLiteral("settingsHolderProvider"),
    [](ZRef &ref) { return std::make_shared<SettingsNotifier::Holder>(ref.container()); }};

QCoro::Task<void> releaseAfterThisTurn(std::shared_ptr<SettingsNotifier::Holder> holder,
                                       std::shared_ptr<const void> ownerToken)
{
    co_await nextTurn();
    if (ZProviderContainer *c = holder->container())
        c->readNotifier(settingsMutationPendingProvider)->setOwnerPending(ownerToken, false);
}

} // namespace

const ZAsyncNotifierProvider<SettingsNotifier> settingsNotifierProvider{QStringLiteral("settingsNotifierProvider")};

const ZProvider<std::chrono::milliseconds> settingsBootstrapTimeoutProvider{
    QStringLiteral("settingsBootstrapTimeoutProvider"), [](ZRef &) { return kDefaultTimeout; }};

const ZProvider<std::chrono::milliseconds> settingsMutationTimeoutProvider{
    QStringLiteral("settingsMutationTimeoutProvider"), [](ZRef &) { return kDefaultTimeout; }};

// Both tags are normalised before the comparison, so two spellings that map to the same locale
// count as equal and cause no language change. When they differ, the stored value wins.
ZSettingsLanguageSyncAction SettingsNotifier::resolveSettingsLanguageSyncAction(const QString &currentTag,
                                                                                const QString &storedTag)
{
    return normalisedTag(currentTag) == normalisedTag(storedTag)
               ? ZSettingsLanguageSyncAction::none
               : ZSettingsLanguageSyncAction::hydrateLocalFromSettings;
}

std::shared_ptr<SettingsNotifier::Session> SettingsNotifier::_beginMutationSession(ZAuthState authState,
                                                                                   std::optional<QString> userId)
{
    const std::shared_ptr<Session> previous = _holder->session;
    // Ended before the new session takes its place, so changes still queued in the old one fail at
    // their next check.
    if (previous)
        previous->active = false;
    auto session = std::make_shared<Session>();
    session->authState = authState;
    session->userId = std::move(userId);
    // An already completed tail lets the first change start at once; left open, it would keep the
    // whole queue waiting.
    session->queueTail.complete();
    session->owner = this;
    session->ownerAlive = ZOwnerGuard({}, aliveToken());
    _holder->session = session;
    // The old session's pending mark goes after this step, never inside the build.
    if (previous)
        fireAndForget(releaseAfterThisTurn(_holder, previous->ownerToken), QStringLiteral("SettingsNotifier.session"));
    return session;
}

// True only while the container lives, this session is the holder's active one, and the sign-in
// state and user are those it began with. The sign-in state is read live, so a sign-out counts
// even before the rebuild it causes has replaced the session.
bool SettingsNotifier::_isMutationSessionCurrent(const std::shared_ptr<Holder> &holder,
                                                 const std::shared_ptr<Session> &session)
{
    ZProviderContainer *container = holder->container();
    if (!container || !session || !session->active || holder->session != session)
        return false;
    const ZAuthState now = container->read(authNotifierProvider);
    if (now != session->authState)
        return false;
    if (now != ZAuthState::authenticated)
        return !session->userId.has_value();
    const std::optional<ZAuthUser> user = holder->auth->getCurrentUser();
    // The id is compared as well because one user can follow another with the state authenticated
    // both times. A session that began authenticated but without an id is never current, as an
    // empty optional equals no id.
    return user && session->userId == user->id;
}

void SettingsNotifier::_ensureMutationSessionCurrent(const std::shared_ptr<Holder> &holder,
                                                     const std::shared_ptr<Session> &session)
{
    if (_isMutationSessionCurrent(holder, session))
        return;
    // Asks for a rebuild only while this session is still the holder's. If a newer one has
    // replaced it, the rebuild has happened already and another would end that newer session.
    if (holder->isMounted() && holder->session == session)
        holder->invalidate();
    throw ZSettingsMutationSupersededException();
}

// Hands out a copy of the published record, and only when it belongs to the session's user. A
// state without a value, or with another user's record, is treated like an ended session: rebuild
// and throw.
UserSettings SettingsNotifier::_requireAuthenticatedSettings(const std::shared_ptr<Holder> &holder,
                                                             const std::shared_ptr<Session> &session)
{
    _ensureMutationSessionCurrent(holder, session);
    if (session->authState == ZAuthState::authenticated && session->userId) {
        if (SettingsNotifier *owner = session->liveOwner()) {
            const ZAsyncValue<UserSettings> state = owner->state();
            if (const UserSettings *value = state.valueOrNull(); value && value->userId == *session->userId)
                return *value;
        }
    }
    if (holder->isMounted() && holder->session == session)
        holder->invalidate();
    throw ZSettingsMutationSupersededException();
}

void SettingsNotifier::_publish(const std::shared_ptr<Session> &session, UserSettings value)
{
    if (SettingsNotifier *owner = session->liveOwner())
        owner->setState(ZAsyncValue<UserSettings>::data(std::move(value)));
}

QCoro::Task<UserSettings> SettingsNotifier::_runTimedBootstrapOperation(std::shared_ptr<Holder> holder,
                                                                        QCoro::Task<UserSettings> operation,
                                                                        QString label)
{
    QCoro::Task<UserSettings> bounded =
        withTimeout(std::move(operation), holder->bootstrapTimeout(), label + QStringLiteral(" timed out"));
    UserSettings result = co_await std::move(bounded);
    co_return result;
}

QCoro::Task<UserSettings> SettingsNotifier::build()
{
    _holder = ref().read(settingsHolderProvider);
    const auto holder = _holder;
    holder->auth = ref().read(authenticationRepositoryProvider);
    holder->settings = ref().read(settingsRepositoryProvider);
    holder->logger = ref().read(loggerProvider);
    holder->logger->d(QStringLiteral("SettingsNotifier.build"));
    // The only provider watched here: a change of the sign-in state rebuilds the holder, while the
    // providers that are merely read do not.
    const ZAuthState authState = ref().watch(authNotifierProvider);
    std::optional<ZAuthUser> user;
    if (authState == ZAuthState::authenticated)
        user = holder->auth->getCurrentUser();
    const std::optional<QString> userId = user ? std::optional<QString>(user->id) : std::nullopt;
    const std::shared_ptr<Session> session = _beginMutationSession(authState, userId);
    ref().onDispose([session] { session->active = false; });

    if (authState != ZAuthState::authenticated || !userId) {
        holder->logger->d(QStringLiteral("SettingsNotifier.build: signed out, defaults"));
        co_return defaultRecord(QString());
    }

    QCoro::Task<std::optional<UserSettings>> read = ref().read(sharedSettingsRowProvider)->read(*userId);
    QCoro::Task<std::optional<UserSettings>> boundedRead =
        withTimeout(std::move(read), holder->bootstrapTimeout(), QStringLiteral("Loading settings timed out"));
    // A failed or timed-out read leaves the build as an exception. Only an answered read without a
    // row goes on to create one, so a network error does not overwrite existing settings with
    // first values.
    const std::optional<UserSettings> row = co_await std::move(boundedRead);
    // The wait may have outlived the session; stopping here keeps an ended build from changing the
    // language or writing the row.
    if (!_isMutationSessionCurrent(holder, session))
        co_return defaultRecord(*userId);

    if (row) {
        holder->logger->d(QStringLiteral("SettingsNotifier.build: row found"));
        QCoro::Task<UserSettings> syncing = _syncLanguageSetting(holder, *row, session);
        const UserSettings synced = co_await std::move(syncing);
        if (!_isMutationSessionCurrent(holder, session))
            co_return UserSettings(synced);
        QCoro::Task<UserSettings> seeding = _seedMissingScheduleSettings(holder, *userId, synced, session);
        UserSettings seeded = co_await std::move(seeding);
        co_return seeded;
    }

    holder->logger->d(QStringLiteral("SettingsNotifier.build: no row, creating it"));
    const QString zone = detectLocalTimezoneIdentifier();
    if (!_isMutationSessionCurrent(holder, session))
        co_return defaultRecord(*userId);
    const nlohmann::json &metadata = user->userMetadata;
    // Only a JSON `true` counts as consent. An absent key, null or the string "true" gives false,
    // and the type check comes before get<bool>(), which would throw on another type.
    const bool consent = metadata.is_object() && metadata.contains("newsletter_consent")
                         && metadata["newsletter_consent"].is_boolean() && metadata["newsletter_consent"].get<bool>();
    ZProviderContainer *container = holder->container();
    if (!container)
        co_return defaultRecord(*userId);
    nlohmann::ordered_json fields = nlohmann::ordered_json::object();
    fields["language"] = container->read(localeNotifierProvider).tag().toStdString();
    fields["newsletter_subscribed"] = consent;
    fields["timezone"] = zone.toStdString();
    fields["weekly_summary_weekday"] = "monday";
    fields["weekly_summary_time_minutes"] = 540;
    fields["email_weekly_summary"] = true;
    fields["email_critical_alerts"] = true;
    fields["critical_rating_threshold"] = 2;
    // The write goes through the repository's counters, so the shared row's kept answer of no row
    // no longer stands and a later read asks the server.
    QCoro::Task<UserSettings> creating = _runTimedBootstrapOperation(
        holder, holder->settings->updateSettings(*userId, fields), QStringLiteral("Creating settings"));
    UserSettings created = co_await std::move(creating);
    co_return created;
}

// Brings the interface to the row's language. The row comes back unchanged on every path, because
// only this machine's side is altered.
QCoro::Task<UserSettings> SettingsNotifier::_syncLanguageSetting(std::shared_ptr<Holder> holder, UserSettings row,
                                                                 std::shared_ptr<Session> session)
{
    ZProviderContainer *container = holder->container();
    if (!container)
        co_return row;
    const QString current = normalisedTag(container->read(localeNotifierProvider).tag());
    const QString stored = normalisedTag(row.language);
    if (resolveSettingsLanguageSyncAction(current, stored) == ZSettingsLanguageSyncAction::none)
        co_return row;
    if (!_isMutationSessionCurrent(holder, session))
        co_return row;
    // co_await is not allowed inside a catch block, so the failure is kept here and reported after
    // it. The change methods below do the same.
    std::exception_ptr failure;
    bool applied = false;
    try {
        const auto locale = container->readNotifier(localeNotifierProvider);
        std::function<bool()> shouldApply = [holder, session] { return _isMutationSessionCurrent(holder, session); };
        QCoro::Task<bool> change = locale->setLocale(stored, std::nullopt, shouldApply);
        applied = co_await std::move(change);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        // A language that cannot be applied does not fail the build: the row itself was loaded, so
        // the error is only reported, and only for a current session.
        if (_isMutationSessionCurrent(holder, session)) {
            const QString context = QStringLiteral("SettingsNotifier.build local language hydration failed");
            QCoro::Task<void> reporting = ZAppError::report(*holder->logger, failure, {}, context);
            co_await std::move(reporting);
        }
        co_return row;
    }
    if (applied && _isMutationSessionCurrent(holder, session)) {
        holder->logger->d(QStringLiteral("SettingsNotifier.build: language ") + stored + QStringLiteral(" applied"));
        co_return row;
    }
    if (holder->isMounted())
        holder->invalidate();
    co_return row;
}

// Replaces a fallback zone with the one this machine reports and leaves a row with any other zone
// alone. Unlike a failed language change, a failed or timed-out write here fails the build.
QCoro::Task<UserSettings> SettingsNotifier::_seedMissingScheduleSettings(std::shared_ptr<Holder> holder, QString userId,
                                                                         UserSettings row,
                                                                         std::shared_ptr<Session> session)
{
    const QString zone = row.timezone.trimmed();
    if (!isFallbackWeeklySummaryTimezone(zone))
        co_return row;
    const QString detected = detectLocalTimezoneIdentifier();
    // When the machine reports the same fallback zone, writing it would change nothing and would
    // be repeated at every build.
    if (!_isMutationSessionCurrent(holder, session) || detected == zone)
        co_return row;
    nlohmann::ordered_json fields = nlohmann::ordered_json::object();
    fields["timezone"] = detected.toStdString();
    fields["weekly_summary_weekday"] = row.weeklySummaryWeekday.toStdString();
    fields["weekly_summary_time_minutes"] = row.weeklySummaryTimeMinutes;
    QCoro::Task<UserSettings> seeding = _runTimedBootstrapOperation(
        holder, holder->settings->updateSettings(userId, fields), QStringLiteral("Seeding settings schedule"));
    UserSettings stored = co_await std::move(seeding);
    if (!_isMutationSessionCurrent(holder, session))
        co_return row;
    holder->logger->d(QStringLiteral("SettingsNotifier.build: schedule zone seeded"));
    co_return stored;
}

void SettingsNotifier::_publishMutationPending(const std::shared_ptr<Holder> &holder,
                                               const std::shared_ptr<Session> &session, bool pending)
{
    if (ZProviderContainer *c = holder->container())
        c->readNotifier(settingsMutationPendingProvider)->setOwnerPending(session->ownerToken, pending);
}

// Runs `change` after the changes queued before it and passes on its outcome. A failure reaches
// the caller of this change alone; the changes behind it still get their turn.
QCoro::Task<void> SettingsNotifier::_enqueueSettingsMutation(std::shared_ptr<Holder> holder, Change change)
{
    const std::shared_ptr<Session> session = holder->session;
    if (!session || !_isMutationSessionCurrent(holder, session))
        throw ZSettingsMutationSupersededException();
    ++session->pendingCount;
    _publishMutationPending(holder, session, true);
    // Each change waits on the completion of the one before and leaves its own as the new tail.
    // With A, B and C queued, B waits on A's and C on B's, so no two run together.
    const ZCompletion<void> previous = session->queueTail;
    ZCompletion<void> mine;
    session->queueTail = mine;

    std::exception_ptr failure;
    // Both the wait and the change are inside the try, so the completion and the count below are
    // reached after a failure too. Otherwise the changes behind this one would wait for ever.
    try {
        QCoro::Task<void> turn = previous.wait();
        co_await std::move(turn);
        // The user may have signed out while this change was queued; then it fails without sending
        // anything.
        _ensureMutationSessionCurrent(holder, session);
        QCoro::Task<void> running = change(session);
        co_await std::move(running);
    } catch (...) {
        failure = std::current_exception();
    }
    // The next change may start now, whatever became of this one.
    mine.complete();
    --session->pendingCount;
    // With two changes queued, the count is 1 after the first, so the mark stays and no reload
    // starts; after the second it is 0, the mark goes and a due reload is scheduled. An ended
    // session skips this, as releaseAfterThisTurn clears its mark.
    if (_isMutationSessionCurrent(holder, session)) {
        _publishMutationPending(holder, session, session->pendingCount > 0);
        _scheduleServerReloadIfDrained(holder, session);
    }
    if (failure)
        std::rethrow_exception(failure);
}

namespace {

// Forwards `operation` and sets `finished` when it ends; when it ends after its caller stopped waiting (`timedOut`
// set), `onLate` runs.
QCoro::Task<UserSettings> observeLateOutcome(QCoro::Task<UserSettings> operation, std::shared_ptr<bool> timedOut,
                                             std::shared_ptr<bool> finished, std::function<void()> onLate)
{
    std::exception_ptr failure;
    std::optional<UserSettings> value;
    try {
        value.emplace(co_await std::move(operation));
    } catch (...) {
        failure = std::current_exception();
    }
    *finished = true;
    // Runs for a late success as well as a late failure: the caller has already been told of a
    // timeout, so the state shows neither outcome.
    if (*timedOut)
        onLate();
    if (failure)
        std::rethrow_exception(failure);
    co_return UserSettings(*value);
}

} // namespace

QCoro::Task<UserSettings> SettingsNotifier::_runTimedRemoteMutation(std::shared_ptr<Holder> holder,
                                                                    std::shared_ptr<Session> session,
                                                                    QCoro::Task<UserSettings> operation)
{
    // The observer may still be running after this coroutine has thrown its timeout, so both flags
    // are shared, not locals it could outlive.
    auto timedOut = std::make_shared<bool>(false);
    auto finished = std::make_shared<bool>(false);
    QCoro::Task<UserSettings> observed = observeLateOutcome(
        std::move(operation), timedOut, finished, [holder, session] { _markServerReloadNeeded(holder, session); });
    QCoro::Task<UserSettings> bounded =
        withTimeout(std::move(observed), holder->mutationTimeout(), QStringLiteral("Settings update timed out"));
    std::exception_ptr failure;
    std::optional<UserSettings> stored;
    try {
        stored.emplace(co_await std::move(bounded));
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        // Three cases. The limit passed first: the observer asks for the reload once the write
        // ends. The write ended with an error that leaves its effect unknown: the reload is asked
        // for now. With any other error the state is taken to match the server still, and nothing
        // is reloaded.
        if (!*finished)
            *timedOut = true; // our own limit: the late outcome schedules the reload
        else if (ZAppError::mayHaveTakenEffect(failure))
            // The answer was lost or was a server failure: the server may have applied the change all the same.
            _markServerReloadNeeded(holder, session);
        std::rethrow_exception(failure);
    }
    co_return UserSettings(*stored);
}

void SettingsNotifier::_markServerReloadNeeded(const std::shared_ptr<Holder> &holder,
                                               const std::shared_ptr<Session> &session)
{
    if (!holder->isMounted())
        return;
    // A write can end after its session was replaced, for example by a rebuild after a timeout. If
    // the new session belongs to the same user, the reload goes to it, because it may have read
    // the row before the write took effect. For another user the mark is dropped.
    std::shared_ptr<Session> chosen = session;
    if (!_isMutationSessionCurrent(holder, session)) {
        chosen = holder->session;
        if (!chosen || chosen->authState != ZAuthState::authenticated || chosen->userId != session->userId
            || !_isMutationSessionCurrent(holder, chosen))
            return;
    }
    chosen->reloadNeeded = true;
    _scheduleServerReloadIfDrained(holder, chosen);
}

namespace {

QCoro::Task<void> reloadWhenDrained(std::shared_ptr<SettingsNotifier::Holder> holder,
                                    std::shared_ptr<SettingsNotifier::Session> session, std::function<bool()> isCurrent)
{
    // A change can be queued during this turn. The conditions are therefore tested afterwards, and
    // with a change pending `reloadNeeded` stays set for the end of that change to pick up.
    co_await nextTurn();
    // Cleared before the test, or a reload put off here could not be scheduled again.
    session->reloadScheduled = false;
    if (isCurrent() && session->reloadNeeded && session->pendingCount < 1) {
        session->reloadNeeded = false;
        holder->invalidate();
    }
}

} // namespace

void SettingsNotifier::_scheduleServerReloadIfDrained(const std::shared_ptr<Holder> &holder,
                                                      const std::shared_ptr<Session> &session)
{
    // Waits for an empty queue because the rebuild ends the session, which would fail the changes
    // still in it.
    if (!_isMutationSessionCurrent(holder, session) || !session->reloadNeeded || session->pendingCount >= 1
        || session->reloadScheduled)
        return;
    session->reloadScheduled = true;
    fireAndForget(
        reloadWhenDrained(holder, session, [holder, session] { return _isMutationSessionCurrent(holder, session); }),
        QStringLiteral("SettingsNotifier.reload"));
}

// Takes from the server's answer only the keys this change sent, and the rest from the published
// state. After a threshold change from 2 to 4 the answer's 4 is used, while a language in it that
// differs from the state is ignored.
UserSettings SettingsNotifier::_mergeMutationResponse(const std::shared_ptr<Holder> &holder,
                                                      const std::shared_ptr<Session> &session,
                                                      const UserSettings &stored,
                                                      const std::vector<std::string> &changedKeys)
{
    _ensureMutationSessionCurrent(holder, session);
    std::optional<UserSettings> current;
    if (SettingsNotifier *owner = session->liveOwner())
        current = owner->state().valueOrNullopt();
    // Without a state, or with a record of another user on either side, nothing is merged: the
    // holder is rebuilt and the change counts as superseded.
    if (!current || !session->userId || current->userId != *session->userId || stored.userId != *session->userId) {
        holder->invalidate();
        throw ZSettingsMutationSupersededException();
    }
    nlohmann::ordered_json merged = current->toJson();
    const nlohmann::ordered_json answer = stored.toJson();
    for (const std::string &key : changedKeys)
        merged[key] = answer[key];
    // The time never goes back: state 10:05 and answer 10:03 keep 10:05, and equal times keep the
    // state's.
    const ZInstant &later = stored.updatedAt.isAfter(current->updatedAt) ? stored.updatedAt : current->updatedAt;
    merged["updated_at"] = (stored.updatedAt.isAfter(current->updatedAt) ? answer : current->toJson())["updated_at"];
    UserSettings result = UserSettings::fromJson(merged);
    result.updatedAt = later;
    return result;
}

QCoro::Task<void> SettingsNotifier::_reportMutationError(std::shared_ptr<Holder> holder, std::exception_ptr error,
                                                         QString context)
{
    try {
        QCoro::Task<void> reporting = ZAppError::report(*holder->logger, error, {}, context);
        // Bounded because the failed change still holds the queue while it reports: a report that
        // hangs would hold up all later changes.
        QCoro::Task<void> bounded = withTimeout(std::move(reporting), holder->mutationTimeout(),
                                                QStringLiteral("Reporting the settings failure timed out"));
        co_await std::move(bounded);
    } catch (...) {
        // A report that fails or hangs changes nothing for the caller.
    }
}

// Never returns normally. A superseded error passes on unreported; a session that ended meanwhile
// turns any other error into a superseded one, also unreported; what remains is reported and
// rethrown as it was.
QCoro::Task<void> SettingsNotifier::_failChange(std::shared_ptr<Holder> holder, std::shared_ptr<Session> session,
                                                std::exception_ptr error, QString context)
{
    if (isSuperseded(error))
        std::rethrow_exception(error);
    _ensureMutationSessionCurrent(holder, session);
    QCoro::Task<void> reporting = _reportMutationError(holder, error, context);
    co_await std::move(reporting);
    std::rethrow_exception(error);
}

// The lambda captures the Holder and the value, not `this`, so a queued change does not depend on
// the instance that took the call. updateLanguage and updateNotificationSettings are built alike.
QCoro::Task<void> SettingsNotifier::updateThreshold(int threshold)
{
    const auto holder = _holder;
    Change change = [holder, threshold](std::shared_ptr<Session> session) {
        return _updateThreshold(holder, std::move(session), threshold);
    };
    return _enqueueSettingsMutation(holder, std::move(change));
}

QCoro::Task<void> SettingsNotifier::_updateThreshold(std::shared_ptr<Holder> holder, std::shared_ptr<Session> session,
                                                     int threshold)
{
    holder->logger->d(QStringLiteral("SettingsNotifier.updateThreshold: ") + QString::number(threshold));
    _requireAuthenticatedSettings(holder, session);
    std::exception_ptr failure;
    try {
        nlohmann::ordered_json fields = nlohmann::ordered_json::object();
        fields["critical_rating_threshold"] = threshold;
        QCoro::Task<UserSettings> write =
            _runTimedRemoteMutation(holder, session, holder->settings->updateSettings(*session->userId, fields));
        const UserSettings stored = co_await std::move(write);
        _ensureMutationSessionCurrent(holder, session);
        // Published only once the server has answered, so a failed write leaves no new value to
        // take back.
        _publish(session, _mergeMutationResponse(holder, session, stored, {"critical_rating_threshold"}));
        holder->logger->d(QStringLiteral("SettingsNotifier.updateThreshold: done"));
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        QCoro::Task<void> failing =
            _failChange(holder, session, failure, QStringLiteral("SettingsNotifier.updateThreshold failed"));
        co_await std::move(failing);
    }
}

QCoro::Task<void> SettingsNotifier::updateLanguage(QString language)
{
    const auto holder = _holder;
    Change change = [holder, language](std::shared_ptr<Session> session) {
        return _updateLanguage(holder, std::move(session), language);
    };
    return _enqueueSettingsMutation(holder, std::move(change));
}

// Unlike the sync during a build, a language that was not applied is an error here. Exceptions
// from setLocale pass through unchanged, and _updateLanguage sorts them.
QCoro::Task<void> SettingsNotifier::_setLocaleForMutation(std::shared_ptr<Holder> holder,
                                                          std::shared_ptr<Session> session, QString tag)
{
    ZProviderContainer *container = holder->container();
    if (!container)
        throw ZSettingsMutationSupersededException();
    const auto locale = container->readNotifier(localeNotifierProvider);
    std::function<bool()> shouldApply = [holder, session] { return _isMutationSessionCurrent(holder, session); };
    QCoro::Task<bool> change = locale->setLocale(tag, std::nullopt, shouldApply);
    const bool applied = co_await std::move(change);
    if (applied && _isMutationSessionCurrent(holder, session))
        co_return;
    if (holder->isMounted())
        holder->invalidate();
    throw ZSettingsMutationSupersededException();
}

// For a signed-in user the server is written first and this machine second: if the server refuses,
// the interface keeps its language. For a signed-out user no row is written, so only the local
// language and the local record change.
QCoro::Task<void> SettingsNotifier::_updateLanguage(std::shared_ptr<Holder> holder, std::shared_ptr<Session> session,
                                                    QString language)
{
    const QString tag = ZLocalization::localeTagForLanguageCode(language);
    holder->logger->d(QStringLiteral("SettingsNotifier.updateLanguage: ") + tag);
    std::exception_ptr failure;
    // True while the server may hold a language that the state does not show; the end of the
    // method then asks for a reload.
    bool written = false;
    try {
        _ensureMutationSessionCurrent(holder, session);
        std::optional<UserSettings> current;
        if (SettingsNotifier *owner = session->liveOwner())
            current = owner->state().valueOrNullopt();
        if (session->authState == ZAuthState::authenticated) {
            const UserSettings before = _requireAuthenticatedSettings(holder, session);
            nlohmann::ordered_json fields = nlohmann::ordered_json::object();
            fields["language"] = tag.toStdString();
            QCoro::Task<UserSettings> write =
                _runTimedRemoteMutation(holder, session, holder->settings->updateSettings(*session->userId, fields));
            const UserSettings stored = co_await std::move(write);
            written = true;
            _ensureMutationSessionCurrent(holder, session);
            std::exception_ptr applyFailure;
            try {
                QCoro::Task<void> applying = _setLocaleForMutation(holder, session, tag);
                co_await std::move(applying);
            } catch (...) {
                applyFailure = std::current_exception();
            }
            // Shown but not stored on this machine: the row keeps the new language, so that the settings and what
            // is shown agree for this run, and the caller hears that the choice will not be kept here.
            const bool notKept = applyFailure && ZPreferenceWriteException::is(applyFailure);
            // Three kinds of failure part here. A superseded session leaves the row as written, a
            // language shown but not saved does so too, and any other failure writes the previous
            // language back.
            if (applyFailure && !isSuperseded(applyFailure) && !notKept) {
                // The language could not be applied on this machine: the row takes its previous language back, so
                // that the change fails as a whole and no later reload brings it in after all.
                nlohmann::ordered_json previous = nlohmann::ordered_json::object();
                previous["language"] = before.language.toStdString();
                QCoro::Task<UserSettings> undo = _runTimedRemoteMutation(
                    holder, session, holder->settings->updateSettings(*session->userId, previous));
                try {
                    co_await std::move(undo);
                    written = false;
                } catch (...) {
                    // The row keeps the new language; the reload after the failure shows what it holds.
                }
            }
            // For a superseded session `written` is still true, so a new session of the same user
            // is marked for a reload.
            if (applyFailure && !notKept)
                std::rethrow_exception(applyFailure);
            _publish(session, _mergeMutationResponse(holder, session, stored, {"language"}));
            holder->logger->d(QStringLiteral("SettingsNotifier.updateLanguage: done"));
            if (notKept) {
                // The merged record above already shows the new language, so no reload is needed;
                // the error is still reported and reaches the caller.
                written = false;
                std::rethrow_exception(applyFailure);
            }
        } else if (session->authState == ZAuthState::unauthenticated && !session->userId) {
            QCoro::Task<void> applying = _setLocaleForMutation(holder, session, tag);
            co_await std::move(applying);
            const UserSettings base = current ? *current : defaultRecord(QString());
            UserSettings next = base;
            next.language = tag;
            next.timezone = base.timezone.isEmpty() ? kFallbackZone : base.timezone;
            next.selectedRestaurantId = std::nullopt;
            next.updatedAt = localNow();
            _publish(session, next);
        } else {
            // Reached, for example, while the sign-in state is still loading, when it is not yet
            // known whether a row must be written.
            throw ZSettingsMutationSupersededException();
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        // The server row already holds the new language: the state must catch up with it.
        if (written)
            _markServerReloadNeeded(holder, session);
        QCoro::Task<void> failing =
            _failChange(holder, session, failure, QStringLiteral("SettingsNotifier.updateLanguage failed"));
        co_await std::move(failing);
    }
}

QCoro::Task<void> SettingsNotifier::updateNotificationSettings(NotificationChanges changes)
{
    const auto holder = _holder;
    Change change = [holder, changes](std::shared_ptr<Session> session) {
        return _updateNotificationSettings(holder, std::move(session), changes);
    };
    return _enqueueSettingsMutation(holder, std::move(change));
}

QCoro::Task<void> SettingsNotifier::_updateNotificationSettings(std::shared_ptr<Holder> holder,
                                                                std::shared_ptr<Session> session,
                                                                NotificationChanges changes)
{
    holder->logger->d(QStringLiteral("SettingsNotifier.updateNotificationSettings"));
    const UserSettings current = _requireAuthenticatedSettings(holder, session);
    nlohmann::ordered_json fields = nlohmann::ordered_json::object();
    // An unset optional adds no key, so the server write and the merge both leave that value
    // alone. `false` is a set value and is sent.
    if (changes.emailWeeklySummary)
        fields["email_weekly_summary"] = *changes.emailWeeklySummary;
    if (changes.emailCriticalAlerts)
        fields["email_critical_alerts"] = *changes.emailCriticalAlerts;
    if (changes.newsletterSubscribed)
        fields["newsletter_subscribed"] = *changes.newsletterSubscribed;
    if (changes.weeklySummaryWeekday)
        fields["weekly_summary_weekday"] = normalizeWeeklySummaryWeekday(*changes.weeklySummaryWeekday).toStdString();
    if (changes.weeklySummaryTimeMinutes)
        fields["weekly_summary_time_minutes"] = normalizeWeeklySummaryTimeMinutes(*changes.weeklySummaryTimeMinutes);
    // A blank zone is ignored rather than stored, and " Europe/Paris " goes out as "Europe/Paris".
    if (changes.timezone && !changes.timezone->trimmed().isEmpty())
        fields["timezone"] = changes.timezone->trimmed().toStdString();

    const bool touchesSchedule = fields.contains("email_weekly_summary") || fields.contains("weekly_summary_weekday")
                                 || fields.contains("weekly_summary_time_minutes");
    // When a weekday is changed on a row that still has a fallback zone, the detected zone joins
    // the write, so the new schedule is not tied to the fallback. A zone given by the caller takes
    // precedence.
    if (touchesSchedule && !fields.contains("timezone") && isFallbackWeeklySummaryTimezone(current.timezone)) {
        fields["timezone"] = detectLocalTimezoneIdentifier().toStdString();
        _ensureMutationSessionCurrent(holder, session);
    }
    // With nothing set, or only a blank zone, the change succeeds without a request.
    if (fields.empty())
        co_return;

    // Collected after the zone may have been added, so the merge takes that over as well. The time
    // of the update is not among them; the merge handles it itself.
    std::vector<std::string> keys;
    for (const auto &[key, value] : fields.items())
        keys.push_back(key);
    std::exception_ptr failure;
    try {
        QCoro::Task<UserSettings> write =
            _runTimedRemoteMutation(holder, session, holder->settings->updateSettings(*session->userId, fields));
        const UserSettings stored = co_await std::move(write);
        _ensureMutationSessionCurrent(holder, session);
        _publish(session, _mergeMutationResponse(holder, session, stored, keys));
        holder->logger->d(QStringLiteral("SettingsNotifier.updateNotificationSettings: done"));
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        QCoro::Task<void> failing =
            _failChange(holder, session, failure, QStringLiteral("SettingsNotifier.updateNotificationSettings failed"));
        co_await std::move(failing);
    }
}
