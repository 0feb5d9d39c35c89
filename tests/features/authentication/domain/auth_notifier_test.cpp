/*
 * Drives the auth notifier against a local backend through an app container and checks that its
 * state, the session, the shown locale, the settings rows and the log agree after sign-in,
 * sign-up, recovery, sign-out and account deletion. A test calls start() before it uses the
 * notifier, then runs an operation to its end with runTask. Effects that arrive through backend
 * events or a background profile load are awaited with waitUntil, because they can come after the
 * operation has returned. The locale also lives in a process-wide instance, which the fixture sets
 * back after each test.
 */
#include "features/authentication/domain/auth_notifier.h"

#include "data/supabase/supabase_data_source.h"
#include "features/authentication/data/authentication_repository.h"
#include "features/settings/domain/weekly_summary_schedule.h"
#include "platform/backend/auth_client.h"
#include "platform/errors/timeout_exception.h"
#include "providers/data_providers.h"
#include "ui/locale/locale_notifier.h"
#include "ui/locale/locale_state.h"
#include "ui/locale/localization.h"
#include "utils/app_error.h"

#include "support/app/app_container_fixture.h"
#include "support/backend_fixture.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

using test_support::AppContainer;
using test_support::Json;
using test_support::LocalBackend;
using test_support::runTask;
using test_support::waitUntil;

namespace {

const QString kPassword = QStringLiteral("secret-pass");

class AuthNotifierTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(backend.isRunning()) << backend.errorText().toStdString(); }
    // The container goes first, so nothing it owns can change the locale after the reset. The
    // locale instance outlives the test, and a language left in it would leak into the next one.
    void TearDown() override
    {
        app.reset();
        ZLocaleState::instance().setLocale(ZLocalization::defaultLocale());
    }

    AppContainer &start(std::vector<ZOverride> overrides = {})
    {
        // The operating system's locale never decides here: the tests see en-US unless a change applies.
        overrides.push_back(localeNotifierProvider.overrideWith([] {
            return std::make_shared<LocaleNotifier>([] { return QList<ZAppLocale>{ZLocalization::defaultLocale()}; });
        }));
        // On a second call the new container is built before the assignment releases the old one,
        // so a test that restarts the app resets it first.
        app = std::make_unique<AppContainer>(backend, AppContainer::Options{.overrides = std::move(overrides)});
        return *app;
    }
    // Asks the container on each call instead of keeping a pointer, so after an invalidate the
    // tests get the rebuilt holder and not the old one.
    std::shared_ptr<AuthNotifier> notifier() { return app->container().readNotifier(authNotifierProvider); }
    ZAuthState state() { return app->container().read(authNotifierProvider); }
    QString shownLocale() { return app->container().read(localeNotifierProvider).tag(); }
    // Looks at the backend client's session and not at the notifier's state, so the tests can tell
    // whether the two agree.
    bool hasSession() { return app->dataSource().auth().currentSession().has_value(); }

    // Reads the rows from the backend directly, without going through the app, so the result shows
    // what was really stored.
    Json settingsRows(const QString &userId) const
    {
        return backend.serviceRest("GET", QStringLiteral("/rest/v1/user_settings?select=*&user_id=eq.") + userId)
            .json();
    }
    // Reads and writes share this path in the log, so the GET requests are filtered out. What
    // remains are the bodies the app sent, in log order, whether or not the server accepted them.
    Json upsertBodies() const
    {
        Json bodies = Json::array();
        for (const Json &entry : backend.requestLog(QStringLiteral("/rest/v1/user_settings"))) {
            if (entry["method"] == "POST")
                bodies.push_back(Json::parse(entry["body"].get<std::string>()));
        }
        return bodies;
    }
    // Returns the keys in the order in which the object holds them. The expected lists below are
    // not alphabetical, so comparing them relies on a Json type that keeps the order of the parsed
    // text.
    static std::vector<std::string> keysOf(const Json &object)
    {
        std::vector<std::string> keys;
        for (const auto &[key, value] : object.items())
            keys.push_back(key);
        return keys;
    }
    // Runs `task` and returns the user's sentence for its failure ("" when it succeeded).
    static QString failureMessage(QCoro::Task<void> task)
    {
        try {
            runTask(std::move(task));
            return {};
        } catch (...) {
            // The exception has to be fetched inside the handler, since std::current_exception()
            // returns null once the handler has been left.
            return ZAppError::message(std::current_exception(), QStringLiteral("fallback"));
        }
    }

    // Declared before the container so that it is destroyed after it; the app never outlives the
    // server it is connected to.
    LocalBackend backend;
    std::unique_ptr<AppContainer> app;
};

TEST_F(AuthNotifierTest, SignInWordsItsFailuresAndFollowsTheSession)
{
    backend.createUser(QStringLiteral("owner@example.test"), kPassword);
    // The last argument leaves the address unconfirmed, which is what makes the third case below
    // fail despite the correct password.
    backend.createUser(QStringLiteral("pending@example.test"), kPassword, Json::object(), false);
    start();
    EXPECT_EQ(state(), ZAuthState::unauthenticated);

    // An unknown address gets the same sentence as a wrong password, so the text does not tell
    // whether an account exists.
    const struct {
        QString email;
        QString password;
        QString message;
    } failures[] = {
        {QStringLiteral("owner@example.test"), QStringLiteral("not-the-password"),
         QStringLiteral("Your email or password is incorrect.")},
        {QStringLiteral("nobody@example.test"), kPassword, QStringLiteral("Your email or password is incorrect.")},
        {QStringLiteral("pending@example.test"), kPassword,
         QStringLiteral("Please verify your email address before signing in.")},
    };
    for (const auto &f : failures) {
        EXPECT_EQ(failureMessage(notifier()->signIn(f.email, f.password)), f.message) << f.email.toStdString();
        EXPECT_EQ(state(), ZAuthState::unauthenticated);
        EXPECT_FALSE(hasSession());
    }
    EXPECT_TRUE(app->logged(QStringLiteral("AuthNotifier.signIn failed")));

    runTask(notifier()->signIn(QStringLiteral("owner@example.test"), kPassword));
    EXPECT_EQ(state(), ZAuthState::authenticated);
    // The replayed and the live events keep it there.
    EXPECT_FALSE(waitUntil([&] { return state() != ZAuthState::authenticated; }, std::chrono::milliseconds(200)));
    // Searched after both the failed and the successful attempts, so the check covers the log
    // lines of either outcome.
    for (const QString &entry : app->logEntries()) {
        EXPECT_FALSE(entry.contains(kPassword)) << entry.toStdString();
        EXPECT_FALSE(entry.contains(QLatin1String("not-the-password"))) << entry.toStdString();
    }
}

TEST_F(AuthNotifierTest, SignInAppliesTheProfileLanguage)
{
    const QString userId = backend.createUser(QStringLiteral("de@example.test"), kPassword);
    // The app starts in en-US, so a later de-DE can only come from this row.
    backend.insertRows(QStringLiteral("user_settings"),
                       Json::array({Json{{"user_id", userId.toStdString()}, {"language", "de-DE"}}}));
    start();
    runTask(notifier()->signIn(QStringLiteral("de@example.test"), kPassword));
    // signIn may return before the profile has been read, so the language has to be awaited.
    EXPECT_TRUE(waitUntil([&] { return shownLocale() == QStringLiteral("de-DE"); }));
    // The provider and the process-wide instance hold the locale separately; both must have
    // changed.
    EXPECT_EQ(ZLocaleState::instance().locale().tag(), QStringLiteral("de-DE"));
    EXPECT_TRUE(app->logged(QStringLiteral(": language hydrated")));
}

TEST_F(AuthNotifierTest, AUserLanguageChangeWinsOverALateProfile)
{
    const QString userId = backend.createUser(QStringLiteral("late@example.test"), kPassword);
    backend.insertRows(QStringLiteral("user_settings"),
                       Json::array({Json{{"user_id", userId.toStdString()}, {"language", "de-DE"}}}));
    start();
    // Holds the profile read open for 300 ms, so that signIn returns first and the French choice
    // falls between the request and its answer.
    backend.inject({.path = QStringLiteral("/rest/v1/user_settings"), .method = QStringLiteral("GET"), .delayMs = 300});
    runTask(notifier()->signIn(QStringLiteral("late@example.test"), kPassword));
    // The user picks French while the profile is still loading.
    EXPECT_TRUE(runTask(app->container().readNotifier(localeNotifierProvider)->setLocale(QStringLiteral("fr"))));
    // Both hydrations that the sign-in started (its own and its signed-in event's) have ended.
    const auto ended = [&](const char *source) {
        // The entries are kept in a local so that begin() and end() belong to the same list.
        const auto entries = app->logEntries();
        return std::any_of(entries.begin(), entries.end(), [source](const QString &entry) {
            return entry.contains(QLatin1String(source) + QLatin1String(": language hydration ended"));
        });
    };
    ASSERT_TRUE(waitUntil([&] { return ended("AuthNotifier.signIn") && ended("AuthNotifier._onAuthStateChanged"); }));
    // Checked only after both hydrations have ended; an earlier look could pass before a late
    // de-DE replaced the choice. The short "fr" has become the full tag "fr-FR".
    EXPECT_EQ(shownLocale(), QStringLiteral("fr-FR"));
}

// The holder rebuilt while a sign-in or sign-up waits on the backend: the operation still ends as it would have,
// its failure reported once and rethrown unchanged, its success not turned into a failure.
TEST_F(AuthNotifierTest, ARebuildDuringSignInOrSignUpLeavesTheOperationsOutcome)
{
    backend.createUser(QStringLiteral("owner@example.test"), kPassword);
    start();
    // A QCoro task starts running as soon as it is created, so the sign-in is already waiting on
    // the backend when the holder is invalidated. runTask, inside failureMessage, then waits for
    // the rest of it.
    QCoro::Task<void> signIn = notifier()->signIn(QStringLiteral("owner@example.test"), QStringLiteral("wrong-pass"));
    app->container().invalidate(authNotifierProvider);
    EXPECT_EQ(failureMessage(std::move(signIn)), QStringLiteral("Your email or password is incorrect."));
    EXPECT_TRUE(app->logged(QStringLiteral("AuthNotifier.signIn failed")));
    EXPECT_FALSE(hasSession());

    // Without confirmation the sign-up yields a session at once, so the settings write also runs
    // after the holder was invalidated.
    backend.setConfirmationRequired(false);
    QCoro::Task<void> signUp = notifier()->signUp(QStringLiteral("new@example.test"), kPassword, QStringLiteral("Ana"),
                                                  QStringLiteral("de"), true);
    app->container().invalidate(authNotifierProvider);
    // An empty string stands for success, so the rebuild must not surface as an error.
    EXPECT_EQ(failureMessage(std::move(signUp)), QString());
    EXPECT_FALSE(app->logged(QStringLiteral("AuthNotifier.signUp failed")));
    EXPECT_FALSE(app->logged(QStringLiteral("AuthNotifier.signUp language persistence failed")));
    ASSERT_TRUE(app->dataSource().currentUserId().has_value());
    // The row proves that the whole operation was carried through: the language "de" is stored as
    // "de-DE" and the newsletter choice is kept.
    const Json rows = settingsRows(*app->dataSource().currentUserId());
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["language"], "de-DE");
    EXPECT_EQ(rows[0]["newsletter_subscribed"], true);
    EXPECT_TRUE(waitUntil([&] { return state() == ZAuthState::authenticated; }));
}

TEST_F(AuthNotifierTest, SignUpWithConfirmationWritesNoRow)
{
    start();
    backend.setConfirmationRequired(true);
    runTask(notifier()->signUp(QStringLiteral("confirm@example.test"), kPassword, QStringLiteral("Ada"),
                               QStringLiteral("de"), true));
    EXPECT_EQ(state(), ZAuthState::unauthenticated);
    // With confirmation pending there is no session to write under, so the choices made at sign-up
    // must not produce a settings request.
    EXPECT_TRUE(upsertBodies().empty());
    const Json mails = backend.outbox(QStringLiteral("confirm@example.test"));
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_NE(mails[0]["link"].get<std::string>().find("verify-email"), std::string::npos);
}

TEST_F(AuthNotifierTest, SignUpThatSignsInWritesTheDefaultRow)
{
    start();
    // Lower case and an underscore are accepted: "fr_fr" ends up as "fr-FR" in the shown locale,
    // the stored row and the user's metadata.
    runTask(notifier()->signUp(QStringLiteral("new@example.test"), kPassword, QStringLiteral("Ada"),
                               QStringLiteral("fr_fr"), true));
    EXPECT_EQ(state(), ZAuthState::authenticated);
    EXPECT_EQ(shownLocale(), QStringLiteral("fr-FR"));
    const Json bodies = upsertBodies();
    ASSERT_EQ(bodies.size(), 1u);
    // The user has no row yet, so the write carries the full set of defaults. The comparison fixes
    // both the set of keys and their order.
    EXPECT_EQ(keysOf(bodies[0]),
              (std::vector<std::string>{"user_id", "language", "newsletter_subscribed", "timezone",
                                        "weekly_summary_weekday", "weekly_summary_time_minutes", "email_weekly_summary",
                                        "email_critical_alerts", "critical_rating_threshold", "updated_at"}));
    const QString userId = app->dataSource().currentUserId().value_or(QString());
    const Json rows = settingsRows(userId);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["language"], "fr-FR");
    EXPECT_EQ(rows[0]["newsletter_subscribed"], true);
    // The expected value comes from the same detection function, so the test does not depend on
    // the time zone of the machine it runs on.
    EXPECT_EQ(rows[0]["timezone"], detectLocalTimezoneIdentifier().toStdString());
    EXPECT_EQ(app->dataSource().currentUser()->userMetadata["language"], "fr-FR");
}

TEST_F(AuthNotifierTest, SignUpWithAnExistingRowWritesOnlyLanguageAndNewsletter)
{
    start();
    // Makes the lookup report an existing row without storing one. Its user_id differs from the
    // new user's, and the short write is expected all the same.
    backend.inject({.path = QStringLiteral("/rest/v1/user_settings"),
                    .method = QStringLiteral("GET"),
                    .status = 200,
                    .body = R"([{"user_id":"someone","updated_at":"2026-01-01T00:00:00Z"}])"});
    runTask(notifier()->signUp(QStringLiteral("row@example.test"), kPassword, QStringLiteral("Bo"),
                               QStringLiteral("sv"), false));
    const Json bodies = upsertBodies();
    ASSERT_EQ(bodies.size(), 1u);
    // Time zone, weekly summary and alert settings are left out, because sending defaults for them
    // would overwrite what the existing row already holds.
    EXPECT_EQ(keysOf(bodies[0]),
              (std::vector<std::string>{"user_id", "language", "newsletter_subscribed", "updated_at"}));
    EXPECT_EQ(bodies[0]["language"], "sv-SE");
}

TEST_F(AuthNotifierTest, AFailedSettingsWriteDoesNotFailTheSignUp)
{
    start();
    // The failure is limited to POST, so the lookup before the write still gets a normal answer
    // and the error hits the write alone.
    backend.inject({.path = QStringLiteral("/rest/v1/user_settings"),
                    .method = QStringLiteral("POST"),
                    .status = 500,
                    .body = R"({"code":"XX000","message":"boom","details":null,"hint":null})"});
    runTask(notifier()->signUp(QStringLiteral("fails@example.test"), kPassword, QStringLiteral("Cy"),
                               QStringLiteral("en"), false));
    // The account and its session already exist when the write fails, so the sign-up counts as
    // done and the failure goes to the log.
    EXPECT_EQ(state(), ZAuthState::authenticated);
    EXPECT_TRUE(app->logged(QStringLiteral("AuthNotifier.signUp language persistence failed")));
}

TEST_F(AuthNotifierTest, SignOutEndsSignedOutAfterTheServerForgotTheSession)
{
    backend.createUser(QStringLiteral("out@example.test"), kPassword);
    start();
    runTask(notifier()->signIn(QStringLiteral("out@example.test"), kPassword));
    const QString token = QString::fromUtf8(app->dataSource().auth().currentSession()->accessToken);
    // Ends the session on the server behind the app's back. The app still holds its token, so the
    // sign-out that follows presents one the server no longer knows and must nevertheless clear
    // the local session.
    ASSERT_EQ(backend.rest("POST", QStringLiteral("/auth/v1/logout?scope=local"), nullptr, token).status, 204);

    runTask(notifier()->signOut());
    EXPECT_EQ(state(), ZAuthState::unauthenticated);
    EXPECT_FALSE(hasSession());
}

TEST_F(AuthNotifierTest, PasswordRecoveryThroughTheMailedLink)
{
    backend.createUser(QStringLiteral("forgot@example.test"), kPassword);
    start();
    runTask(notifier()->resetPassword(QStringLiteral("forgot@example.test")));
    // Asking for the mail changes nothing locally; the recovery state begins when the token from
    // the mail is verified.
    EXPECT_EQ(state(), ZAuthState::unauthenticated);
    const Json mails = backend.outbox(QStringLiteral("forgot@example.test"));
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_NE(mails[0]["link"].get<std::string>().find("/password-reset/update?tryApp=true"), std::string::npos);
    const QString tokenHash = QString::fromStdString(mails[0]["token_hash"].get<std::string>());

    runTask(notifier()->verifyPasswordRecoveryToken(tokenHash));
    EXPECT_EQ(state(), ZAuthState::passwordRecovery);
    // A token refresh keeps the recovery state; the replayed recovery event too.
    runTask(app->dataSource().auth().refreshSession());
    // This wait is meant to run out: false means that the state did not change within 200 ms,
    // which gives late events time to show up.
    EXPECT_FALSE(waitUntil([&] { return state() != ZAuthState::passwordRecovery; }, std::chrono::milliseconds(200)));

    // Setting the new password completes the recovery and turns the state into a normal signed-in
    // one, without another sign-in.
    runTask(notifier()->updatePassword(QStringLiteral("brand-new-pass")));
    EXPECT_EQ(state(), ZAuthState::authenticated);
    // Signs in at the backend directly, which proves that the server stored the new password and
    // not just that the notifier changed its state.
    EXPECT_FALSE(
        backend.signIn(QStringLiteral("forgot@example.test"), QStringLiteral("brand-new-pass")).accessToken.isEmpty());
    // The token hash is enough to enter the recovery, so it is kept out of the log just like the
    // password.
    for (const QString &entry : app->logEntries()) {
        EXPECT_FALSE(entry.contains(tokenHash)) << entry.toStdString();
        EXPECT_FALSE(entry.contains(QLatin1String("brand-new-pass"))) << entry.toStdString();
    }
}

TEST_F(AuthNotifierTest, TheStateFollowsBackendEvents)
{
    backend.createUser(QStringLiteral("events@example.test"), kPassword);
    start();
    EXPECT_EQ(state(), ZAuthState::unauthenticated);
    // Signs in past the notifier, so its state can change only by following the backend's events.
    runTask(app->signIn(QStringLiteral("events@example.test"), kPassword));
    EXPECT_TRUE(waitUntil([&] { return state() == ZAuthState::authenticated; }));
    runTask(app->dataSource().auth().signOut());
    EXPECT_TRUE(waitUntil([&] { return state() == ZAuthState::unauthenticated; }));

    // A holder built with a stored session starts signed in.
    runTask(app->signIn(QStringLiteral("events@example.test"), kPassword));
    // Forces a rebuild while the session exists. The state is then read without waiting, so the
    // new holder must take it from the stored session and not from a later event.
    app->container().invalidate(authNotifierProvider);
    EXPECT_EQ(state(), ZAuthState::authenticated);
}

TEST_F(AuthNotifierTest, ASignInThatTimesOutStaysSignedOut)
{
    backend.createUser(QStringLiteral("slow@example.test"), kPassword);
    // The limit of 100 ms lies far below the injected delay of 1500 ms, so the time-out wins over
    // the answer.
    start({authOperationTimeoutProvider.overrideWithValue(std::chrono::milliseconds(100))});
    backend.inject(
        {.path = QStringLiteral("/auth/v1/token"), .method = QStringLiteral("POST"), .delayMs = 1500, .times = 1});
    try {
        runTask(notifier()->signIn(QStringLiteral("slow@example.test"), kPassword));
        ADD_FAILURE() << "the sign-in did not time out";
    } catch (const TimeoutException &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Sign in timed out"));
    }
    EXPECT_EQ(state(), ZAuthState::unauthenticated);
    EXPECT_TRUE(app->logged(QStringLiteral("AuthNotifier.signIn failed")));
    // The sign-in's request was aborted and has ended before the failure was reported: whatever the server answers
    // later, no session arrives. On a busy machine the time-out may come before the request was even sent; when the
    // server has it, its answer comes 1.5 s after it arrived, and no session may follow from it.
    if (waitUntil([&] { return !backend.requestLog(QStringLiteral("/auth/v1/token")).empty(); },
                  std::chrono::seconds(2)))
        waitUntil([&] { return hasSession(); }, std::chrono::seconds(2));
    // If the request arrived, the wait above lasted up to 2 s, longer than the 1.5 s delay, so a
    // session from the late answer would have appeared by now.
    EXPECT_FALSE(hasSession());
    EXPECT_EQ(state(), ZAuthState::unauthenticated);
}

TEST_F(AuthNotifierTest, ATimeOutOfZeroOrLessMeansTheDefault)
{
    backend.createUser(QStringLiteral("patient@example.test"), kPassword);
    // Taken literally, 0 and -5 would expire before the answer that is delayed by 200 ms. Success
    // in both rounds shows that a longer default is used instead.
    for (const auto timeout : {std::chrono::milliseconds(0), std::chrono::milliseconds(-5)}) {
        start({authOperationTimeoutProvider.overrideWithValue(timeout)});
        backend.inject(
            {.path = QStringLiteral("/auth/v1/token"), .method = QStringLiteral("POST"), .delayMs = 200, .times = 1});
        runTask(notifier()->signIn(QStringLiteral("patient@example.test"), kPassword));
        EXPECT_EQ(state(), ZAuthState::authenticated) << timeout.count();
        // Signing out and dropping the container lets the second round begin without a session or
        // an old app still connected to the backend.
        runTask(notifier()->signOut());
        app.reset();
    }
}

TEST_F(AuthNotifierTest, AccountDeletionOfTheSignedInUserSignsOut)
{
    backend.createUser(QStringLiteral("leaving@example.test"), kPassword);
    start();
    // Without a session the request must fail on the client; the empty log below shows that it did
    // not reach the function.
    EXPECT_FALSE(failureMessage(notifier()->requestAccountDeletion(QStringLiteral("en-US"))).isEmpty());
    EXPECT_TRUE(backend.requestLog(QStringLiteral("/functions/v1/account-request-account-deletion")).empty());

    runTask(notifier()->signIn(QStringLiteral("leaving@example.test"), kPassword));
    runTask(notifier()->requestAccountDeletion(QStringLiteral("de-DE")));
    const Json log = backend.requestLog(QStringLiteral("/functions/v1/account-request-account-deletion"));
    // Exactly one entry, because the refused attempt before the sign-in left none.
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0]["body"], R"({"language":"de-DE"})");
    // This function runs for the signed-in user, so it carries the session's token as bearer.
    EXPECT_EQ(log[0]["headers"]["authorization"],
              "Bearer " + app->dataSource().auth().currentSession()->accessToken.toStdString());
    const Json mails = backend.outbox(QStringLiteral("leaving@example.test"));
    // back() needs a non-empty array, hence the fatal check. The last entry is the newest mail,
    // the one with the deletion token.
    ASSERT_FALSE(mails.empty());
    const QString token = QString::fromStdString(mails.back()["token"].get<std::string>());

    // Lets the server refuse the logout. Once the deletion is complete, the notifier must end
    // signed out even though that request fails.
    backend.inject({.path = QStringLiteral("/auth/v1/logout"), .status = 500, .body = R"({"msg":"down"})"});
    runTask(notifier()->completeAccountDeletion(token));
    EXPECT_EQ(state(), ZAuthState::unauthenticated);
}

} // namespace
