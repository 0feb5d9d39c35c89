/*
 * Holds the app's sign-in state and moves it between loading, unauthenticated, authenticated and
 * passwordRecovery. Two sources drive it: the authentication events that build subscribes to,
 * handled in _onAuthStateChanged, and the actions called here, which pass the work to the
 * repository and, where it matters, set the state when it ends. Becoming authenticated by an
 * event, a sign-in or at the start also launches a background task that brings the user's saved
 * language into the locale. The coroutines hold a keepAlive guard while suspended, and after a
 * wait the state is set only if the notifier is still alive. Failures of the user's actions are
 * reported to the log and then rethrown to the caller.
 */
#include "features/authentication/domain/auth_notifier.h"

#include "features/authentication/data/authentication_repository.h"
#include "features/settings/data/settings_repository.h"
#include "features/settings/data/shared_settings_row.h"
#include "features/settings/domain/weekly_summary_schedule.h"
#include "platform/async/completion.h"
#include "platform/async/fire_and_forget.h"
#include "platform/async/with_timeout.h"
#include "platform/backend/auth_client.h"
#include "platform/http/abort_trigger.h"
#include "providers/data_providers.h"
#include "ui/locale/locale_notifier.h"
#include "ui/locale/localization.h"
#include "utils/app_error.h"
#include "utils/quenlar_logger.h"

namespace {

constexpr std::chrono::milliseconds kDefaultOperationTimeout = std::chrono::seconds(15);

QString flagText(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }

} // namespace

const ZNotifierProvider<AuthNotifier> authNotifierProvider{QStringLiteral("authNotifierProvider")};

// Looked up afresh by each signIn, where it limits three waits in turn: the attempt, its end after
// an abort, and the clearing of the local session. With the default of 15 s a failing sign-in can
// thus take about 45 s before it is reported.
const ZProvider<std::chrono::milliseconds> authOperationTimeoutProvider{
    QStringLiteral("authOperationTimeoutProvider"),
    [](ZRef &) { return std::chrono::milliseconds(kDefaultOperationTimeout); }};

std::shared_ptr<ZAuthenticationRepository> AuthNotifier::_repository()
{
    return ref().read(authenticationRepositoryProvider);
}

std::shared_ptr<QuenlarLogger> AuthNotifier::_log() { return ref().read(loggerProvider); }

std::chrono::milliseconds AuthNotifier::_operationTimeout()
{
    const std::chrono::milliseconds timeout = ref().read(authOperationTimeoutProvider);
    // A limit of zero or less would leave an attempt no time at all, so 0 ms and -5 ms both become
    // 15 s, while 1 ms is kept.
    return timeout > std::chrono::milliseconds::zero() ? timeout : kDefaultOperationTimeout;
}

// An expired session counts as none. The result is never passwordRecovery; callers that need that
// state choose it themselves, as acceptLinkSession does.
ZAuthState AuthNotifier::_bySession(const std::shared_ptr<ZAuthenticationRepository> &repository) const
{
    return repository->hasCurrentSession() ? ZAuthState::authenticated : ZAuthState::unauthenticated;
}

// Meant for the time after a co_await, when the notifier may have been disposed of while the
// coroutine was suspended.
void AuthNotifier::_setStateIfAlive(ZAuthState state)
{
    if (isAlive())
        setState(state);
}

ZAuthState AuthNotifier::build()
{
    const auto repository = _repository();
    const auto logger = _log();
    // One subscription per build: the context dies with this instance, and the connection is cut when the build
    // ends (rebuild or disposal), so an old instance never hears another event.
    _authEventsContext = std::make_unique<QObject>();
    // Subscribed before the session is read below, so that a change in between is not missed. The
    // listener gets the latest event on the next turn of the event loop, by which time build has
    // returned its state.
    _authEventsSubscription =
        repository->onAuthStateChange(_authEventsContext.get(), [this](const ZAuthStateChange &change) {
            if (isAlive())
                _onAuthStateChanged(change);
        });
    // The connection is captured by value rather than through `this`, so the cut hits this build's
    // subscription even if the field holds a newer one by then.
    ref().onDispose([connection = _authEventsSubscription] { QObject::disconnect(connection); });

    const ZAuthState state = repository->hasCurrentSession() ? ZAuthState::authenticated : ZAuthState::unauthenticated;
    const std::optional<ZAuthUser> user = repository->getCurrentUser();
    // Recorded at the start so that a first event for a different user counts as a change of
    // owner. Left empty, it would pass for a first sign-in and the per-user state would stay.
    _ownerId = user ? user->id : QString();
    // Runs in the background, so build can return its state without waiting for the settings row.
    if (state == ZAuthState::authenticated)
        fireAndForget(_hydrateLanguageFromProfile(QStringLiteral("AuthNotifier.build")),
                      QStringLiteral("AuthNotifier.build"));
    logger->d(QStringLiteral("AuthNotifier.build: ") + zAuthStateName(state));
    return state;
}

// Derives state, notice and owner from one event, in that order. The new state is worked out in a
// local first, because the rules still need the old state().
void AuthNotifier::_onAuthStateChanged(const ZAuthStateChange &change)
{
    const auto repository = _repository();
    const bool hasSession = change.session.has_value();
    const bool expired = hasSession && repository->isSessionExpired(*change.session);
    // The tests narrow this default in order. A recovery event wins over everything; then a
    // missing or expired session means unauthenticated. A token refresh during recovery stays in
    // recovery, otherwise it would take the user away from choosing a password. So recovery plus
    // tokenRefreshed stays passwordRecovery, while recovery plus signedIn becomes authenticated.
    ZAuthState next = ZAuthState::authenticated;
    if (change.event == ZAuthChangeEvent::passwordRecovery)
        next = ZAuthState::passwordRecovery;
    else if (!hasSession || expired)
        next = ZAuthState::unauthenticated;
    else if (state() == ZAuthState::passwordRecovery && change.event == ZAuthChangeEvent::tokenRefreshed)
        next = ZAuthState::passwordRecovery;
    // A signedOut event brings its own answer and overwrites the notice. Any other event clears it
    // if the user ends up signed in or in recovery. An event that has no session and does not say
    // that one ended leaves the notice as it was.
    if (change.event == ZAuthChangeEvent::signedOut)
        _sessionEndedNotice = change.sessionEnded;
    else if (next != ZAuthState::unauthenticated)
        _sessionEndedNotice = false;
    else if (change.sessionEnded || expired)
        // A session the console gave up (refused at the start, or found expired) ends with the same notice as one
        // the service refused.
        _sessionEndedNotice = true;
    // What one owner chose on the pages is not the next one's.
    const QString ownerId = hasSession ? change.session->user.id : QString();
    // Sign-out always resets. Otherwise it takes a known owner who changes: A to B and A to nobody
    // reset, A to A and nobody to B do not. This comes before setState, so that whatever reacts to
    // the new state no longer meets the previous owner's choices.
    if (change.event == ZAuthChangeEvent::signedOut || (!_ownerId.isEmpty() && ownerId != _ownerId))
        ref().container().resetPerUserState();
    _ownerId = ownerId;
    // Has to precede the hydration below, which applies a language only while state() is
    // authenticated.
    setState(next);
    _log()->d(QStringLiteral("AuthNotifier._onAuthStateChanged: ") + ZAuthStateChange::eventName(change.event)
              + QStringLiteral(" expired=") + (hasSession ? flagText(expired) : QStringLiteral("null"))
              + QStringLiteral(" -> ") + zAuthStateName(next));
    // A token refresh continues a session whose language was already looked up, so it does not
    // read the row again.
    if (next == ZAuthState::authenticated && change.event != ZAuthChangeEvent::tokenRefreshed)
        fireAndForget(_hydrateLanguageFromProfile(QStringLiteral("AuthNotifier._onAuthStateChanged")),
                      QStringLiteral("AuthNotifier._onAuthStateChanged"));
}

std::optional<QString> AuthNotifier::_metadataLanguage(const ZAuthUser &user)
{
    const nlohmann::json &metadata = user.userMetadata;
    if (!metadata.is_object())
        return std::nullopt;
    // The key "language" is preferred as soon as it exists, whatever its value: {"locale":"de"}
    // gives de, but {"language":null,"locale":"de"} gives nothing.
    const char *key = metadata.contains("language") ? "language" : "locale";
    const auto it = metadata.find(key);
    if (it == metadata.end() || !it->is_string())
        return std::nullopt;
    return QString::fromStdString(it->get<std::string>());
}

// Asked after a wait, when someone else may have signed in. The id alone would not do, since
// getCurrentUser does not look at expiry.
bool AuthNotifier::_isCurrentUserSession(const std::shared_ptr<ZAuthenticationRepository> &repository,
                                         const QString &userId)
{
    const std::optional<ZAuthUser> user = repository->getCurrentUser();
    return user && user->id == userId && repository->hasCurrentSession();
}

// Tells whether a hydration may still apply its result. Each run takes a higher number than the
// last: if run 3 is waiting for its row when run 4 starts, run 3 finds 4 in the field and gives
// up. isAlive comes first, so the state of a dead notifier is not read.
bool AuthNotifier::_isLanguageHydrationCurrent(const std::shared_ptr<ZAuthenticationRepository> &repository,
                                               const QString &userId, int generation) const
{
    return isAlive() && state() == ZAuthState::authenticated && generation == _languageHydrationGeneration
           && _isCurrentUserSession(repository, userId);
}

// Looks for the language in the user's settings row, then in the account's metadata, and applies
// it if nothing relevant changed in the meantime. Failures are reported but not rethrown: the
// callers do not wait for the result, and a sign-in should not fail over a language.
QCoro::Task<void> AuthNotifier::_hydrateLanguageFromProfile(QString source)
{
    const ZOwnerGuard alive = keepAlive();
    const auto repository = _repository();
    const auto logger = _log();
    const std::optional<ZAuthUser> user = repository->getCurrentUser();
    if (!user)
        co_return;
    // Raised only once a user is known, so a call that finds nobody signed in does not cancel a
    // run under way.
    const int generation = ++_languageHydrationGeneration;
    const QString userId = user->id;

    // C++ does not allow co_await inside a catch block. The handlers in this class therefore just
    // store the exception, and the awaited report follows after the block.
    std::exception_ptr failure;
    try {
        const std::shared_ptr<LocaleNotifier> locale = ref().container().readNotifier(localeNotifierProvider);
        // Taken before the wait for the row and given to setLocale with the change, so that it
        // refers to the locale as it was when this run began.
        const int expectedGeneration = locale->generation();
        // The row as the session's other first readers (the restaurant selection, the settings) get it.
        const std::shared_ptr<ZSharedSettingsRow> settings = ref().read(sharedSettingsRowProvider);
        const std::optional<UserSettings> row = co_await settings->read(userId);
        std::optional<QString> language;
        // A row whose language is blank, such as "  ", is treated like a missing row and leads to
        // the metadata of the user read before the wait.
        if (row && !row->language.trimmed().isEmpty())
            language = row->language;
        else
            language = _metadataLanguage(*user);
        // Checked here, after the row has arrived, and again through shouldApply, because
        // setLocale is itself awaited and the user may change during it.
        if (language && !language->trimmed().isEmpty() && _isLanguageHydrationCurrent(repository, userId, generation)) {
            // Captures copies, not references, and this run's own number: compared with the field
            // later, it shows whether a newer run has taken over.
            std::function<bool()> shouldApply = [this, alive, repository, userId, generation] {
                return _isLanguageHydrationCurrent(repository, userId, generation);
            };
            QCoro::Task<bool> change = locale->setLocale(*language, expectedGeneration, shouldApply);
            const bool applied = co_await std::move(change);
            if (applied)
                logger->d(source + QStringLiteral(": language hydrated"));
        }
        logger->d(source + QStringLiteral(": language hydration ended"));
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        const QString context = source + QStringLiteral(" language hydration failed");
        QCoro::Task<void> reporting = ZAppError::report(*logger, failure, {}, context);
        co_await std::move(reporting);
    }
}

// Waits for work that was already started and passes success on in silence. A failure is reported
// under `context` and then rethrown as the same exception, so the page that asked can show it. The
// state is left to the caller.
QCoro::Task<void> AuthNotifier::_reported(QString context, QCoro::Task<void> work)
{
    const ZOwnerGuard alive = keepAlive();
    const auto logger = _log();
    std::exception_ptr failure;
    try {
        co_await std::move(work);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        QCoro::Task<void> reporting = ZAppError::report(*logger, failure, {}, context);
        co_await std::move(reporting);
        std::rethrow_exception(failure);
    }
}

// Wraps the repository's sign-in so that its real end can be observed separately. signIn may have
// stopped waiting for this task by then, but it can still wait for `ended`.
QCoro::Task<void> AuthNotifier::_signInUnlessAbandoned(std::shared_ptr<ZAuthenticationRepository> repository,
                                                       QString email, QString password,
                                                       std::shared_ptr<ZAbortTrigger> abandon, ZCompletion<void> ended)
{
    std::exception_ptr failure;
    try {
        co_await repository->signIn(email, password, abandon);
    } catch (...) {
        failure = std::current_exception();
    }
    // Completed after success and failure alike, and before the rethrow; otherwise signIn would
    // wait its whole limit for an attempt that had already failed.
    ended.complete();
    if (failure)
        std::rethrow_exception(failure);
}

// Runs the attempt under a time limit, then takes the state from the session the client holds. On
// failure the order is fixed: abort, wait for the end, clear the session, set the state, report,
// rethrow. The strings are taken by value, as the caller's may be gone after the first suspension.
QCoro::Task<void> AuthNotifier::signIn(QString email, QString password)
{
    const ZOwnerGuard alive = keepAlive();
    const auto repository = _repository();
    const auto logger = _log();
    const std::chrono::milliseconds timeout = _operationTimeout();
    logger->d(QStringLiteral("AuthNotifier.signIn: start"));
    // Two objects link this coroutine with the attempt: `abandon` tells the attempt to stop, and
    // `attemptEnded` tells this side that it has.
    const auto abandon = std::make_shared<ZAbortTrigger>();
    ZCompletion<void> attemptEnded;
    setState(ZAuthState::loading);

    std::exception_ptr failure;
    try {
        const QString message = QStringLiteral("Sign in timed out");
        QCoro::Task<void> attempt = _signInUnlessAbandoned(repository, email, password, abandon, attemptEnded);
        // The limit ends the waiting, not the request; that is what the abort trigger in the
        // failure path is for.
        QCoro::Task<void> bounded = withTimeout(std::move(attempt), timeout, message);
        co_await std::move(bounded);
        if (alive) {
            // A call that returned without an error is not taken as proof: the state depends on an
            // unexpired session being there.
            const ZAuthState next = _bySession(repository);
            setState(next);
            if (next == ZAuthState::authenticated)
                fireAndForget(_hydrateLanguageFromProfile(QStringLiteral("AuthNotifier.signIn")),
                              QStringLiteral("AuthNotifier.signIn"));
        }
    } catch (...) {
        failure = std::current_exception();
    }
    // Every failure comes this way, not just a timeout. After wrong credentials, for example, the
    // attempt has already ended, so the wait below is over at once.
    if (failure) {
        // A sign-in that timed out is aborted, and its end awaited, so that its answer can never bring a session
        // after the caller was told that it failed. Aborting ends it on the next turn of the event loop.
        abandon->trigger();
        {
            // The wait has a limit of its own, so an attempt that does not react to the abort
            // cannot hold the caller for ever. Its timeout is swallowed because the first failure
            // is the one to report.
            QCoro::Task<void> ending = withTimeout(attemptEnded.wait(), timeout, QStringLiteral("Sign in did not end"));
            try {
                co_await std::move(ending);
            } catch (...) {}
        }
        // Comes before the state is set, so that a session the attempt may have left behind is
        // removed before the app is told that nobody is signed in.
        co_await _clearLocalSessionAfterFailedSignIn(repository, logger, timeout);
        _setStateIfAlive(ZAuthState::unauthenticated);
        {
            const QString context = QStringLiteral("AuthNotifier.signIn failed");
            QCoro::Task<void> reporting = ZAppError::report(*logger, failure, {}, context);
            co_await std::move(reporting);
        }
        std::rethrow_exception(failure);
    }
    logger->d(QStringLiteral("AuthNotifier.signIn: done"));
}

// The repository's clearLocalSession swallows its own errors, so what arrives here is mainly the
// timeout. It is logged and dropped, since an exception from here would replace the failure signIn
// is about to rethrow.
QCoro::Task<void>
AuthNotifier::_clearLocalSessionAfterFailedSignIn(std::shared_ptr<ZAuthenticationRepository> repository,
                                                  std::shared_ptr<QuenlarLogger> logger,
                                                  std::chrono::milliseconds timeout)
{
    const ZOwnerGuard alive = keepAlive();
    std::exception_ptr failure;
    try {
        const QString message = QStringLiteral("Clearing the local session timed out");
        QCoro::Task<void> bounded = withTimeout(repository->clearLocalSession(), timeout, message);
        co_await std::move(bounded);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure && alive)
        logger->w(QStringLiteral("AuthNotifier.signIn local session cleanup ignored (") + errorTypeName(failure)
                  + QStringLiteral(")"));
}

QCoro::Task<void> AuthNotifier::signUp(QString email, QString password, QString name, QString localeTag,
                                       bool newsletterConsent)
{
    const ZOwnerGuard alive = keepAlive();
    const auto repository = _repository();
    const auto logger = _log();
    // Everything the steps after the sign-up need is taken now: the holder may be rebuilt while it runs.
    SignupLanguageTargets targets{ref().read(settingsRepositoryProvider),
                                  ref().container().readNotifier(localeNotifierProvider)};
    logger->d(QStringLiteral("AuthNotifier.signUp: start"));
    setState(ZAuthState::loading);

    std::exception_ptr failure;
    try {
        // The same tag goes into the account's metadata and the settings row, so a later hydration
        // finds one language in both places.
        const QString tag = ZLocalization::localeTagForLanguageCode(localeTag);
        co_await repository->signUp(email, password, name, tag, newsletterConsent);
        // Sign-up may succeed without opening a session. Then no row is written, and the language
        // waits in the account's metadata, where _metadataLanguage finds it at the first sign-in.
        if (repository->hasCurrentSession())
            co_await _persistSignupLanguage(repository, logger, std::move(targets), tag, newsletterConsent);
        // Unauthenticated is an ordinary result here, reached when the sign-up opened no session.
        _setStateIfAlive(_bySession(repository));
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        // Set before the report is awaited, so the app does not stay in loading while the report
        // runs.
        _setStateIfAlive(ZAuthState::unauthenticated);
        {
            const QString context = QStringLiteral("AuthNotifier.signUp failed");
            QCoro::Task<void> reporting = ZAppError::report(*logger, failure, {}, context);
            co_await std::move(reporting);
        }
        std::rethrow_exception(failure);
    }
    logger->d(QStringLiteral("AuthNotifier.signUp: done"));
}

// Applies the chosen language and stores it with the newsletter choice. Errors are reported but
// not rethrown, because the account exists by now and signUp must not look as if it had failed.
QCoro::Task<void> AuthNotifier::_persistSignupLanguage(std::shared_ptr<ZAuthenticationRepository> repository,
                                                       std::shared_ptr<QuenlarLogger> logger,
                                                       SignupLanguageTargets targets, QString localeTag,
                                                       bool newsletterConsent)
{
    const ZOwnerGuard alive = keepAlive();
    const std::optional<ZAuthUser> user = repository->getCurrentUser();
    if (!user)
        co_return;
    const QString userId = user->id;

    std::exception_ptr failure;
    try {
        const std::shared_ptr<LocaleNotifier> locale = targets.locale;
        const std::shared_ptr<ZSettingsRepository> settings = targets.settings;
        // Unlike the hydration, this passes neither an expected generation nor a condition: the
        // tag is the one given for this very sign-up.
        QCoro::Task<bool> change = locale->setLocale(localeTag, std::nullopt, std::function<bool()>());
        co_await std::move(change);
        const std::optional<UserSettings> row = co_await settings->getUserSettings(userId);
        // Two waits lie behind this line. If another user signed in during them, the values must
        // not be written under that session.
        if (_isCurrentUserSession(repository, userId)) {
            nlohmann::ordered_json values = nlohmann::ordered_json::object();
            values["language"] = localeTag.toStdString();
            values["newsletter_subscribed"] = newsletterConsent;
            // An existing row gets just the two values chosen at sign-up and keeps its other
            // settings. A missing row also needs starting values for the rest; 540 minutes are 9 ×
            // 60, nine hours.
            if (!row) {
                values["timezone"] = detectLocalTimezoneIdentifier().toStdString();
                values["weekly_summary_weekday"] = "monday";
                values["weekly_summary_time_minutes"] = 540;
                values["email_weekly_summary"] = true;
                values["email_critical_alerts"] = true;
                values["critical_rating_threshold"] = 2;
            }
            co_await settings->updateSettings(userId, values);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        const QString context = QStringLiteral("AuthNotifier.signUp language persistence failed");
        QCoro::Task<void> reporting = ZAppError::report(*logger, failure, {}, context);
        co_await std::move(reporting);
    }
}

// The user counts as signed out here even if the repository's call failed, but the caller still
// gets the exception. After a failure the report is awaited first, so loading lasts until it is
// done.
QCoro::Task<void> AuthNotifier::signOut()
{
    const ZOwnerGuard alive = keepAlive();
    const auto repository = _repository();
    const auto logger = _log();
    logger->d(QStringLiteral("AuthNotifier.signOut: start"));
    setState(ZAuthState::loading);
    std::exception_ptr failure;
    try {
        co_await repository->signOut();
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        const QString context = QStringLiteral("AuthNotifier.signOut failed");
        QCoro::Task<void> reporting = ZAppError::report(*logger, failure, {}, context);
        co_await std::move(reporting);
    }
    _setStateIfAlive(ZAuthState::unauthenticated);
    if (failure)
        std::rethrow_exception(failure);
    logger->d(QStringLiteral("AuthNotifier.signOut: done"));
}

QCoro::Task<void> AuthNotifier::resendSignupConfirmation(QString email)
{
    const ZOwnerGuard alive = keepAlive();
    _log()->d(QStringLiteral("AuthNotifier.resendSignupConfirmation: start"));
    // The call starts the request at once; _reported then only awaits its outcome. The state is
    // untouched, since mailing a link changes no session.
    QCoro::Task<void> work = _repository()->resendSignupConfirmation(email);
    QCoro::Task<void> reported =
        _reported(QStringLiteral("AuthNotifier.resendSignupConfirmation failed"), std::move(work));
    co_await std::move(reported);
}

QCoro::Task<void> AuthNotifier::resetPassword(QString email)
{
    const ZOwnerGuard alive = keepAlive();
    _log()->d(QStringLiteral("AuthNotifier.resetPassword: start"));
    QCoro::Task<void> work = _repository()->resetPassword(email);
    QCoro::Task<void> reported = _reported(QStringLiteral("AuthNotifier.resetPassword failed"), std::move(work));
    co_await std::move(reported);
}

QCoro::Task<void> AuthNotifier::updatePassword(QString newPassword)
{
    const ZOwnerGuard alive = keepAlive();
    const auto repository = _repository();
    _log()->d(QStringLiteral("AuthNotifier.updatePassword: start"));
    QCoro::Task<void> work = repository->updatePassword(newPassword);
    QCoro::Task<void> reported = _reported(QStringLiteral("AuthNotifier.updatePassword failed"), std::move(work));
    co_await std::move(reported);
    // Success ends a recovery: with a live session passwordRecovery becomes authenticated. A
    // failure is rethrown above and skips this line, so the user stays where the password can be
    // entered again.
    _setStateIfAlive(_bySession(repository));
}

QCoro::Task<void> AuthNotifier::verifyPasswordRecoveryToken(QString tokenHash)
{
    const ZOwnerGuard alive = keepAlive();
    _log()->d(QStringLiteral("AuthNotifier.verifyPasswordRecoveryToken: start"));
    QCoro::Task<void> work = _repository()->verifyPasswordRecoveryToken(tokenHash);
    QCoro::Task<void> reported =
        _reported(QStringLiteral("AuthNotifier.verifyPasswordRecoveryToken failed"), std::move(work));
    co_await std::move(reported);
    // The client also announces passwordRecovery. Setting it here as well means the caller finds
    // the state in place on resuming, whether or not the event has been handled yet.
    _setStateIfAlive(ZAuthState::passwordRecovery);
}

// Leaves the state alone: checking a link signs nobody in until acceptLinkSession is called with
// the result.
QCoro::Task<ZAuthSession> AuthNotifier::checkPasswordRecoveryLink(QString tokenHash)
{
    _log()->d(QStringLiteral("AuthNotifier.checkPasswordRecoveryLink: start"));
    return _reportedLinkCheck(QStringLiteral("AuthNotifier.checkPasswordRecoveryLink failed"),
                              _repository()->checkPasswordRecoveryLink(tokenHash));
}

QCoro::Task<ZAuthSession> AuthNotifier::checkSignInLinkCode(QString code)
{
    _log()->d(QStringLiteral("AuthNotifier.checkSignInLinkCode: start"));
    return _reportedLinkCheck(QStringLiteral("AuthNotifier.checkSignInLinkCode failed"),
                              _repository()->checkSignInLinkCode(code));
}

// Gives a link check the same reporting as the other actions and still returns its session.
QCoro::Task<ZAuthSession> AuthNotifier::_reportedLinkCheck(QString context, QCoro::Task<ZAuthSession> check)
{
    const ZOwnerGuard alive = keepAlive();
    // _reported carries void tasks, so the session travels beside it: the continuation puts it
    // into this slot, which both sides share.
    auto session = std::make_shared<std::optional<ZAuthSession>>();
    QCoro::Task<void> work = std::move(check).then([session](ZAuthSession checked) { *session = std::move(checked); });
    QCoro::Task<void> reported = _reported(std::move(context), std::move(work));
    co_await std::move(reported);
    // Reached only after success, because _reported rethrows a failure; the slot is therefore
    // filled and value() does not throw.
    co_return std::move(session->value());
}

QCoro::Task<void> AuthNotifier::acceptLinkSession(ZAuthSession session, bool recovery)
{
    const ZOwnerGuard alive = keepAlive();
    const auto repository = _repository();
    _log()->d(QStringLiteral("AuthNotifier.acceptLinkSession: start"));
    QCoro::Task<void> work = repository->installLinkSession(session, recovery);
    QCoro::Task<void> reported = _reported(QStringLiteral("AuthNotifier.acceptLinkSession failed"), std::move(work));
    co_await std::move(reported);
    // A recovery link leads to the password step without a look at the session; a sign-in link
    // counts as signed in only if the installed session is unexpired.
    _setStateIfAlive(recovery ? ZAuthState::passwordRecovery : _bySession(repository));
}

// Not wrapped in _reported, as the repository's discardSession does not fail. The state stays,
// because the declined session was never installed.
QCoro::Task<void> AuthNotifier::declineLinkSession(ZAuthSession session)
{
    const ZOwnerGuard alive = keepAlive();
    _log()->d(QStringLiteral("AuthNotifier.declineLinkSession: start"));
    co_await _repository()->discardSession(session);
}

QCoro::Task<void> AuthNotifier::requestEmailChange(QString localeTag)
{
    const ZOwnerGuard alive = keepAlive();
    _log()->d(QStringLiteral("AuthNotifier.requestEmailChange: start"));
    QCoro::Task<void> work = _repository()->requestEmailChange(localeTag);
    QCoro::Task<void> reported = _reported(QStringLiteral("AuthNotifier.requestEmailChange failed"), std::move(work));
    co_await std::move(reported);
}

QCoro::Task<void> AuthNotifier::requestEmailChangeVerification(QString token, QString newEmail, QString localeTag)
{
    const ZOwnerGuard alive = keepAlive();
    _log()->d(QStringLiteral("AuthNotifier.requestEmailChangeVerification: start"));
    QCoro::Task<void> work = _repository()->requestEmailChangeVerification(token, newEmail, localeTag);
    QCoro::Task<void> reported =
        _reported(QStringLiteral("AuthNotifier.requestEmailChangeVerification failed"), std::move(work));
    co_await std::move(reported);
}

QCoro::Task<void> AuthNotifier::completeEmailChange(QString token, QString localeTag)
{
    const ZOwnerGuard alive = keepAlive();
    const auto repository = _repository();
    _log()->d(QStringLiteral("AuthNotifier.completeEmailChange: start"));
    QCoro::Task<void> work = repository->completeEmailChange(token, localeTag);
    QCoro::Task<void> reported = _reported(QStringLiteral("AuthNotifier.completeEmailChange failed"), std::move(work));
    co_await std::move(reported);
    // The link can be opened signed in or signed out, so the state is taken from the session
    // instead of being assumed.
    _setStateIfAlive(_bySession(repository));
}

// Only sends the request and leaves the state alone; signing out belongs to
// completeAccountDeletion, which needs the token.
QCoro::Task<void> AuthNotifier::requestAccountDeletion(QString localeTag)
{
    const ZOwnerGuard alive = keepAlive();
    _log()->d(QStringLiteral("AuthNotifier.requestAccountDeletion: start"));
    QCoro::Task<void> work = _repository()->requestAccountDeletion(localeTag);
    QCoro::Task<void> reported =
        _reported(QStringLiteral("AuthNotifier.requestAccountDeletion failed"), std::move(work));
    co_await std::move(reported);
}

// The deletion link may concern another account than the one in use here. With A signed in and B
// deleted, A keeps the session; the device is signed out only when the two ids match.
QCoro::Task<void> AuthNotifier::completeAccountDeletion(QString token)
{
    const ZOwnerGuard alive = keepAlive();
    const auto repository = _repository();
    const auto logger = _log();
    logger->d(QStringLiteral("AuthNotifier.completeAccountDeletion: start"));
    std::exception_ptr failure;
    try {
        const QString deletedUserId = co_await repository->completeAccountDeletion(token);
        const std::optional<ZAuthUser> user = repository->getCurrentUser();
        if (user && user->id == deletedUserId) {
            try {
                // Uses the repository's signOut, not the one of this class, which would switch to
                // loading and report an error that does not matter here.
                co_await repository->signOut();
            } catch (...) {
                // The account is gone; a sign-out that fails changes nothing for the user.
            }
            _setStateIfAlive(ZAuthState::unauthenticated);
        } else {
            _setStateIfAlive(_bySession(repository));
        }
    } catch (...) {
        failure = std::current_exception();
    }
    // A failed deletion sets no state, so the user remains signed in as before and just gets the
    // error.
    if (failure) {
        {
            const QString context = QStringLiteral("AuthNotifier.completeAccountDeletion failed");
            QCoro::Task<void> reporting = ZAppError::report(*logger, failure, {}, context);
            co_await std::move(reporting);
        }
        std::rethrow_exception(failure);
    }
}
