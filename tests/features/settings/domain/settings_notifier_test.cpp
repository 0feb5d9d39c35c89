/*
 * Runs the settings notifier inside a started app against a test backend and checks both ends: the
 * value the app shows and the row the backend stores. Most tests create an owner, insert a
 * user_settings row and only then sign in, because the start of the session reads that row.
 * Changes go through the notifier's update methods, and the logged POST bodies show what was sent.
 * Injected delays and failures bring out the queueing of changes, the time limits and the reloads.
 * The last test calls a static function and needs neither app nor backend.
 */
#include "features/settings/domain/settings_notifier.h"

#include "data/supabase/supabase_data_source.h"
#include "features/restaurant/domain/selected_restaurant_id_notifier.h"
#include "features/settings/domain/settings_mutation_pending_notifier.h"
#include "features/settings/domain/settings_mutation_superseded_exception.h"
#include "features/settings/domain/weekly_summary_schedule.h"
#include "platform/backend/auth_client.h"
#include "platform/errors/timeout_exception.h"

#include "support/app/owner_fixture.h"

#include <gtest/gtest.h>

using test_support::AppContainer;
using test_support::Json;
using test_support::runTask;
using test_support::waitUntil;

namespace {

// Body for an injected status 500. The test that uses it only needs the write to fail.
const QByteArray kBoom = R"({"code":"XX000","message":"boom","details":null,"hint":null})";

class SettingsNotifierTest : public test_support::OwnerFixture {
protected:
    // The overrides go in before the sign-in, so a shortened time limit already holds for the
    // loads that the new session starts.
    AppContainer &signedIn(const QString &email, std::vector<ZOverride> overrides = {})
    {
        auto &app = start(std::move(overrides));
        signIn(app, email);
        return app;
    }
    // Runs the provider's future to its end, so the result is a settled value. Tests that look for
    // an error or poll for a later value read the provider itself instead.
    UserSettings value(AppContainer &app) { return runTask(app.container().readFuture(settingsNotifierProvider)); }
    std::shared_ptr<SettingsNotifier> notifier(AppContainer &app)
    {
        return app.container().readNotifier(settingsNotifierProvider);
    }
    bool pending(AppContainer &app) { return app.container().read(settingsMutationPendingProvider); }
    // Reads the stored row from the backend and not through the app. When the user has no row the
    // result is a null Json, so an empty answer is not indexed at 0.
    Json row(const QString &userId) const
    {
        const Json found = rows(QStringLiteral("/rest/v1/user_settings?select=*&user_id=eq.") + userId);
        return found.empty() ? Json() : found[0];
    }
    // Takes the fields by value, so the user id is added to a copy of its own. A failed ASSERT_EQ
    // marks the test as failed but only leaves this helper.
    void insertRow(const QString &userId, Json fields) const
    {
        fields["user_id"] = userId.toStdString();
        ASSERT_EQ(backend.insertRows(QStringLiteral("user_settings"), Json::array({fields})).size(), 1u);
    }
    // The notifier's writes arrive as POST requests, so counting those counts the writes. Tests
    // that compare exact counts clear the request log first.
    int upserts() const
    {
        return int(bodiesOf(QStringLiteral("/rest/v1/user_settings"), QStringLiteral("POST")).size());
    }
    // Turns the outcome of a task into text, so that one comparison checks the exception's type
    // and its message. Only an E gives its message; any other exception gives "another failure"
    // and a task that completes gives "no failure".
    template <typename E>
    static QString failureOf(QCoro::Task<void> task)
    {
        try {
            runTask(std::move(task));
        } catch (const E &e) {
            return e.message();
        } catch (...) {
            return QStringLiteral("another failure");
        }
        return QStringLiteral("no failure");
    }
};

// Signing in without a stored row creates one from the defaults. The newsletter flag comes from
// the user's metadata, and only the JSON boolean true counts as consent: the text "true" and a
// missing key both give false.
TEST_F(SettingsNotifierTest, ANewUserGetsTheDefaultRowWithTheirNewsletterConsent)
{
    const struct {
        const char *email;
        Json metadata;
        bool subscribed;
    } cases[] = {
        {"yes@example.test", Json{{"newsletter_consent", true}}, true},
        {"text@example.test", Json{{"newsletter_consent", "true"}}, false},
        {"none@example.test", Json::object(), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.email);
        // Drops the app of the case before, so each user signs in on an app of their own.
        apps.clear();
        const QString userId = backend.createUser(QString::fromUtf8(c.email), password, c.metadata);
        auto &app = signedIn(QString::fromUtf8(c.email));
        const UserSettings settings = value(app);
        EXPECT_EQ(settings.userId, userId);
        EXPECT_EQ(settings.newsletterSubscribed, c.subscribed);
        // The zone depends on the machine running the test, so it is compared with the detection
        // function and not with a fixed name.
        EXPECT_EQ(settings.timezone, detectLocalTimezoneIdentifier());
        const Json stored = row(userId);
        EXPECT_EQ(stored["language"], "en-US");
        EXPECT_EQ(stored["newsletter_subscribed"], c.subscribed);
        EXPECT_EQ(stored["weekly_summary_weekday"], "monday");
        // 540 minutes after midnight is 09:00, since 9 * 60 = 540.
        EXPECT_EQ(stored["weekly_summary_time_minutes"], 540);
        EXPECT_EQ(stored["critical_rating_threshold"], 2);
    }
}

// The row already exists here, so loading must fill in just the blank zone. Friday and 600 differ
// from the defaults monday and 540, which would show if the seeding wrote defaults over the other
// columns.
TEST_F(SettingsNotifierTest, TheRowsLanguageWinsAndABlankZoneIsSeeded)
{
    const QString userId = createOwner(QStringLiteral("de@example.test"));
    insertRow(userId, Json{{"language", "de-DE"},
                           {"timezone", ""},
                           {"weekly_summary_weekday", "friday"},
                           {"weekly_summary_time_minutes", 600}});
    auto &app = signedIn(QStringLiteral("de@example.test"));
    const UserSettings settings = value(app);
    EXPECT_EQ(settings.language, QStringLiteral("de-DE"));
    // Loading the settings also moves the app's locale to the row's language.
    EXPECT_EQ(app.container().read(localeNotifierProvider).tag(), QStringLiteral("de-DE"));
    // The row is read right after the load has finished, so the detected zone must have been
    // written by then.
    const Json stored = row(userId);
    EXPECT_EQ(stored["timezone"], detectLocalTimezoneIdentifier().toStdString());
    EXPECT_EQ(stored["weekly_summary_weekday"], "friday");
    EXPECT_EQ(stored["weekly_summary_time_minutes"], 600);
    EXPECT_EQ(settings.timezone, detectLocalTimezoneIdentifier());
}

// The profile's language, the restaurant selection and the settings each need the row as a session starts: they
// get it from one read.
TEST_F(SettingsNotifierTest, ASessionStartReadsTheRowOnceForTheLanguageTheSelectionAndTheSettings)
{
    const QString userId = createOwner(QStringLiteral("once@example.test"));
    insertRow(userId, Json{{"timezone", "Europe/Berlin"}});
    // Cleared before the sign-in, because the read being counted happens while the session starts.
    backend.clearRequestLog();
    auto &app = signedIn(QStringLiteral("once@example.test"));
    EXPECT_EQ(runTask(app.container().readFuture(selectedRestaurantIdProvider)), std::nullopt);
    EXPECT_EQ(value(app).timezone, QStringLiteral("Europe/Berlin"));
    const Json log = backend.requestLog(QStringLiteral("/rest/v1/user_settings"));
    // Only GET entries count; writes to the same path do not matter here.
    EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const Json &entry) { return entry["method"] == "GET"; }), 1);
}

// Two changes of the same key overlap: the first is held at the backend while the second waits its
// turn. They must be sent in the order of the calls, so the later value, 4, is the one that stays.
TEST_F(SettingsNotifierTest, OverlappingChangesRunOneAfterAnotherAndOnlyTheirKeysAreTaken)
{
    const QString userId = createOwner(QStringLiteral("queue@example.test"));
    insertRow(userId, Json{{"timezone", "Europe/Berlin"}, {"critical_rating_threshold", 2}});
    auto &app = signedIn(QStringLiteral("queue@example.test"));
    ASSERT_EQ(value(app).criticalRatingThreshold, 2);
    backend.clearRequestLog();
    // Only the first POST is delayed, by 600 ms. The second one has no delay of its own, so if it
    // were not queued it would show up within the 300 ms watched below.
    backend.inject({.path = QStringLiteral("/rest/v1/user_settings"),
                    .method = QStringLiteral("POST"),
                    .delayMs = 600,
                    .times = 1});
    // Meanwhile the server row gets a selection that the changes do not name.
    backend.serviceRest("PATCH", QStringLiteral("/rest/v1/user_settings?user_id=eq.") + userId,
                        Json{{"selected_restaurant_id", "8f1c2b1e-0000-4000-8000-000000000001"}});

    // Both changes are started before either is waited for, so the second call finds the first
    // still under way.
    auto first = notifier(app)->updateThreshold(3);
    auto second = notifier(app)->updateThreshold(4);
    EXPECT_TRUE(pending(app));
    // The second write waits for the first reply.
    EXPECT_FALSE(waitUntil([&] { return upserts() > 1; }, std::chrono::milliseconds(300)));
    runTask(std::move(first));
    // The flag covers the whole queue: the first change is done, but the second still keeps it
    // set.
    EXPECT_TRUE(pending(app));
    runTask(std::move(second));
    EXPECT_FALSE(pending(app));
    EXPECT_EQ(upserts(), 2);
    EXPECT_EQ(value(app).criticalRatingThreshold, 4);
    // The selection was patched into the row behind the app's back. A finished change takes over
    // only the key it named, so threshold 4 arrives in the value and the patched selection does
    // not.
    EXPECT_EQ(value(app).selectedRestaurantId, std::nullopt);
    EXPECT_EQ(row(userId)["critical_rating_threshold"], 4);

    // No argument: nothing is sent. Critical alerts alone do not seed a zone.
    runTask(notifier(app)->updateNotificationSettings({}));
    EXPECT_EQ(upserts(), 2);
    runTask(notifier(app)->updateNotificationSettings({.emailCriticalAlerts = false}));
    // The last POST belongs to the alerts change, since the empty change before it sent nothing.
    const Json alerts = bodiesOf(QStringLiteral("/rest/v1/user_settings"), QStringLiteral("POST")).back();
    EXPECT_FALSE(alerts.contains("timezone"));
    EXPECT_FALSE(value(app).emailCriticalAlerts);
}

// Etc/UTC counts as a zone that was not chosen. A change of the weekly summary therefore sends the
// detected zone along, because the schedule depends on it.
TEST_F(SettingsNotifierTest, TheWeeklySummarySwitchSeedsAFallbackZone)
{
    const QString userId = createOwner(QStringLiteral("zone@example.test"));
    insertRow(userId, Json{{"timezone", "Etc/UTC"}});
    auto &app = signedIn(QStringLiteral("zone@example.test"));
    ASSERT_EQ(value(app).userId, userId);
    // The time is given as text and the weekday with blanks and a capital, to show that both are
    // normalised before they are sent: "600" becomes the number 600 and " Friday " becomes
    // "friday".
    runTask(notifier(app)->updateNotificationSettings(
        {.weeklySummaryTimeMinutes = nlohmann::json("600"), .weeklySummaryWeekday = QStringLiteral(" Friday ")}));
    const Json body = bodiesOf(QStringLiteral("/rest/v1/user_settings"), QStringLiteral("POST")).back();
    EXPECT_EQ(body["weekly_summary_weekday"], "friday");
    EXPECT_EQ(body["weekly_summary_time_minutes"], 600);
    EXPECT_EQ(body["timezone"], detectLocalTimezoneIdentifier().toStdString());
    EXPECT_EQ(value(app).weeklySummaryTimeMinutes, 600);
}

// The change's own limit ends before the backend answers. The caller gets the failure at once, and
// the late answer then makes the notifier load the row again, so the shown value does not stay
// behind the stored one.
TEST_F(SettingsNotifierTest, ALateReplyFailsTheChangeAndReloadsTheRowOnceItArrives)
{
    const QString userId = createOwner(QStringLiteral("late@example.test"));
    insertRow(userId, Json{{"timezone", "Europe/Berlin"}});
    // The limit of 100 ms lies well below the 500 ms delay injected below, so the change times out
    // while its request is still running.
    auto &app = signedIn(QStringLiteral("late@example.test"),
                         {settingsMutationTimeoutProvider.overrideWithValue(std::chrono::milliseconds(100))});
    ASSERT_EQ(value(app).criticalRatingThreshold, 2);
    backend.inject({.path = QStringLiteral("/rest/v1/user_settings"),
                    .method = QStringLiteral("POST"),
                    .delayMs = 500,
                    .times = 1});
    EXPECT_EQ(failureOf<TimeoutException>(notifier(app)->updateThreshold(5)),
              QStringLiteral("Settings update timed out"));
    EXPECT_TRUE(app.logged(QStringLiteral("SettingsNotifier.updateThreshold failed")));
    // A change that timed out no longer counts as pending, even though its request is still
    // unanswered.
    EXPECT_FALSE(pending(app));
    // The server applied it after all: the holder reloads and shows it.
    EXPECT_TRUE(waitUntil([&] {
        const ZAsyncValue<UserSettings> s = app.container().read(settingsNotifierProvider);
        return s.isData() && s.valueOrNull()->criticalRatingThreshold == 5;
    }));

    // A failing write is reported and rethrown; the value stays.
    backend.inject({.path = QStringLiteral("/rest/v1/user_settings"),
                    .method = QStringLiteral("POST"),
                    .status = 500,
                    .body = kBoom,
                    .times = 1});
    EXPECT_NE(failureOf<ZException>(notifier(app)->updateThreshold(1)), QStringLiteral("no failure"));
    // The failed change to 1 must not leave its value behind: 5 from the reload is still shown.
    EXPECT_EQ(value(app).criticalRatingThreshold, 5);
}

// With the default limits every backend request ends at its 12 s deadline, before the change's own 15 s: a write
// that the server applied but whose answer was cut still shows up.
TEST_F(SettingsNotifierTest, AWriteCutAtTheRequestDeadlineShowsTheServersValue)
{
    const QString userId = createOwner(QStringLiteral("cut@example.test"));
    insertRow(userId, Json{{"timezone", "Europe/Berlin"}});
    auto &app = signedIn(QStringLiteral("cut@example.test"));
    ASSERT_EQ(value(app).criticalRatingThreshold, 2);
    // replyDelayMs holds back the answer and not the write. The row therefore already has the 5
    // when the request is cut at 12 s, long before the answer would come at 20 s.
    backend.inject({.path = QStringLiteral("/rest/v1/user_settings"),
                    .method = QStringLiteral("POST"),
                    .replyDelayMs = 20000,
                    .times = 1});
    // The message is that of the request's deadline and not "Settings update timed out", which
    // shows that the request's limit ended the change and not the change's own.
    EXPECT_TRUE(
        failureOf<TimeoutException>(notifier(app)->updateThreshold(5)).endsWith("exceeded its end-to-end deadline"));
    EXPECT_EQ(row(userId)["critical_rating_threshold"], 5);
    EXPECT_TRUE(app.logged(QStringLiteral("SettingsNotifier.updateThreshold failed")));
    EXPECT_FALSE(pending(app));
    EXPECT_TRUE(waitUntil([&] {
        const ZAsyncValue<UserSettings> s = app.container().read(settingsNotifierProvider);
        return s.isData() && s.valueOrNull()->criticalRatingThreshold == 5;
    }));
}

TEST_F(SettingsNotifierTest, ASlowLoadTimesOut)
{
    const QString userId = createOwner(QStringLiteral("slowload@example.test"));
    insertRow(userId, Json{{"timezone", "Europe/Berlin"}});
    // The delay applies to reads and is lifted by clearInjections further down, so that the last
    // read can succeed.
    backend.inject(
        {.path = QStringLiteral("/rest/v1/user_settings"), .method = QStringLiteral("GET"), .delayMs = 2000});
    auto &app = signedIn(QStringLiteral("slowload@example.test"),
                         {settingsBootstrapTimeoutProvider.overrideWithValue(std::chrono::milliseconds(100))});
    // Discards what the sign-in has loaded or started, so a fresh load runs into the 100 ms limit.
    app.container().invalidate(settingsNotifierProvider);
    ASSERT_TRUE(waitUntil([&] { return app.container().read(settingsNotifierProvider).hasError(); }));
    // The state holds the error as an exception pointer, so it has to be thrown again to get at
    // its type and message.
    try {
        std::rethrow_exception(app.container().read(settingsNotifierProvider).error());
    } catch (const TimeoutException &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Loading settings timed out"));
    } catch (...) {
        ADD_FAILURE() << "not a time-out";
    }
    backend.clearInjections();
    // A failed load is not final: once the backend answers in time, reading the future again gives
    // the row.
    EXPECT_EQ(value(app).timezone, QStringLiteral("Europe/Berlin"));
}

// Signing out ends both changes of the old session with the same exception, the one already sent
// and the one still waiting. The waiting one must never reach the backend.
TEST_F(SettingsNotifierTest, SigningOutSupersedesAWaitingChangeWithoutSendingIt)
{
    const QString userId = createOwner(QStringLiteral("out@example.test"));
    insertRow(userId, Json{{"timezone", "Europe/Berlin"}});
    auto &app = signedIn(QStringLiteral("out@example.test"));
    ASSERT_EQ(value(app).userId, userId);
    backend.clearRequestLog();
    backend.inject({.path = QStringLiteral("/rest/v1/user_settings"),
                    .method = QStringLiteral("POST"),
                    .delayMs = 500,
                    .times = 1});
    auto running = notifier(app)->updateThreshold(3);
    auto waiting = notifier(app)->updateThreshold(4);
    // The first POST must have arrived before the sign-out. Otherwise both changes could still be
    // waiting, and the case of a write under way would not be tested.
    ASSERT_TRUE(waitUntil([&] { return upserts() == 1; }));
    runTask(app.dataSource().auth().signOut());
    // The rest relies on the app having noticed the sign-out, which may come after the signOut
    // task has finished.
    ASSERT_TRUE(waitUntil([&] { return app.container().read(authNotifierProvider) == ZAuthState::unauthenticated; }));

    const QString superseded = QStringLiteral("The settings session changed before the update finished.");
    EXPECT_EQ(failureOf<ZSettingsMutationSupersededException>(std::move(running)), superseded);
    EXPECT_EQ(failureOf<ZSettingsMutationSupersededException>(std::move(waiting)), superseded);
    EXPECT_EQ(upserts(), 1);
    // With nobody signed in the value is a default record: no user, threshold 2 and the fallback
    // zone. The 3 from the write under way must not show up in it.
    const UserSettings signedOut = value(app);
    EXPECT_EQ(signedOut.userId, QString());
    EXPECT_EQ(signedOut.criticalRatingThreshold, 2);
    EXPECT_EQ(signedOut.timezone, QStringLiteral("Etc/UTC"));
    EXPECT_TRUE(waitUntil([&] { return !pending(app); }));

    // While signed out a language change only changes the locale and the shown record.
    runTask(notifier(app)->updateLanguage(QStringLiteral("fr")));
    // The bare language "fr" is completed to the full tag "fr-FR".
    EXPECT_EQ(value(app).language, QStringLiteral("fr-FR"));
    EXPECT_EQ(app.container().read(localeNotifierProvider).tag(), QStringLiteral("fr-FR"));
    EXPECT_EQ(upserts(), 1);
}

TEST_F(SettingsNotifierTest, ALanguageChangeIsStoredAndApplied)
{
    const QString userId = createOwner(QStringLiteral("lang@example.test"));
    insertRow(userId, Json{{"timezone", "Europe/Berlin"}});
    auto &app = signedIn(QStringLiteral("lang@example.test"));
    ASSERT_EQ(value(app).language, QStringLiteral("en-US"));
    // The tag is normalised before use: "pt_br" becomes "pt-BR", and that one form reaches the
    // row, the value and the locale.
    runTask(notifier(app)->updateLanguage(QStringLiteral("pt_br")));
    EXPECT_EQ(row(userId)["language"], "pt-BR");
    EXPECT_EQ(value(app).language, QStringLiteral("pt-BR"));
    EXPECT_EQ(app.container().read(localeNotifierProvider).tag(), QStringLiteral("pt-BR"));
}

// Tags are compared after normalising, so "de_de" and "de-DE" are equal and nothing is to be done.
// Tags that really differ make the settings win over the local language.
TEST(SettingsLanguageSync, ComparesNormalisedTags)
{
    EXPECT_EQ(SettingsNotifier::resolveSettingsLanguageSyncAction(QStringLiteral("de_de"), QStringLiteral("de-DE")),
              ZSettingsLanguageSyncAction::none);
    EXPECT_EQ(SettingsNotifier::resolveSettingsLanguageSyncAction(QStringLiteral("en-US"), QStringLiteral("de-DE")),
              ZSettingsLanguageSyncAction::hydrateLocalFromSettings);
}

} // namespace
