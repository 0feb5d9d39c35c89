/*
 * Runs the app against a local test backend that is told to fail, and checks that pages recover or
 * that the session ends with its notice. A test usually injects a failure, opens the app, goes to
 * a page, acts through clicks or F5, and waits until the screen, the stored rows or the request
 * log show the outcome. Injections and the request log belong to the shared backend object, so
 * their order matters: a failure has to be in place before the action it should hit, and the log
 * is cleared just before the requests to be counted. Parameterized suites repeat this for pages,
 * simultaneous refusals and skewed clocks.
 */
#include "data/supabase/supabase_data_source.h"
#include "features/ai_insights/data/ai_insights_repository.h"
#include "features/ai_insights/domain/ai_insights_notifier.h"
#include "features/authentication/data/authentication_repository.h"
#include "features/authentication/domain/auth_notifier.h"
#include "features/dashboard/data/issue_theme_repository.h"
#include "features/feedback/ui/pages/feedback_feed_page.h"
#include "features/feedback/ui/widgets/feedback_detail_view.h"
#include "features/qr_codes/domain/qr_code_notifier.h"
#include "features/qr_codes/ui/pages/qr_management_page.h"
#include "features/qr_codes/ui/widgets/qr_table_card.h"
#include "features/qr_codes/ui/widgets/qr_table_grid.h"
#include "features/qr_codes/ui/widgets/table_label_dialog.h"
#include "features/restaurant/domain/restaurant_notifier.h"
#include "features/settings/ui/widgets/settings_value_tile.h"
#include "platform/backend/auth_client.h"
#include "providers/data_providers.h"
#include "ui/widgets/button.h"
#include "ui/widgets/error_state.h"

#include "features/settings/ui/settings_pages_fixture.h"
#include "support/click.h"
#include "support/run_task.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>

using test_support::Json;
using test_support::RouteInjection;
using test_support::runTask;
using test_support::waitUntil;

namespace {

// Not JSON, and sent as text/html in the tests, as a gateway in front of the service would answer.
const QByteArray kHtmlFailure = "<html><head><title>502 Bad Gateway</title></head><body>upstream failed</body></html>";
// A success whose body breaks off: not retried automatically, so the view stays on its error until asked.
const QByteArray kCutJson = "[{\"id\": ";
const QByteArray kJwtExpired = R"({"code":"PGRST303","details":null,"hint":null,"message":"JWT expired"})";

// Pages of a signed-in owner while the local backend fails and then answers again.
class BackendRecoveryTest : public test_support::SettingsPagesTest {
protected:
    // The base class has to be set up first, since the rows go into its backend. "Table 1" is the
    // label that later tests wait for as proof that the table list was loaded.
    void SetUp() override
    {
        SettingsPagesTest::SetUp();
        ownerId = createOwner(QStringLiteral("owner@example.test"));
        restaurantId = insertRestaurant(ownerId, QStringLiteral("Bistro"));
        backend.insertRows(QStringLiteral("restaurant_tables"),
                           Json::array({Json{{"restaurant_id", restaurantId.toStdString()}, {"label", "Table 1"}}}));
    }

    // Can be called again within a test to act as a restart, as ClockAheadTest does.
    test_support::AppContainer &openApp() { return open(QStringLiteral("owner@example.test")); }

    // With times at -1 the failure goes on until clearInjections(); with 1 it answers a single
    // request and the next one reaches the backend's own handler. Callers pass an empty method
    // where the failure should not depend on it.
    static RouteInjection failing(const QString &path, const QString &method, int status, QByteArray body,
                                  QByteArray contentType = "application/json; charset=utf-8", int times = -1)
    {
        return RouteInjection{.path = path,
                              .method = method,
                              .status = status,
                              .body = std::move(body),
                              .contentType = std::move(contentType),
                              .times = times};
    }

    // The error view on screen, once there is one other than `previous`.
    ZErrorState *errorView(const ZErrorState *previous = nullptr)
    {
        // Waits for a visible error view and returns null when the wait runs out, so callers check
        // the result. The pointer is reset on each poll because a view found earlier may be gone
        // by the next one.
        ZErrorState *found = nullptr;
        waitUntil([&] {
            found = nullptr;
            for (ZErrorState *candidate : window->findChildren<ZErrorState *>()) {
                if (candidate->isVisible() && candidate != previous)
                    found = candidate;
            }
            return found != nullptr;
        });
        return found;
    }
    // Looks once and does not wait, which makes it fit for use inside waitUntil conditions, where
    // errorView() would start a wait within a wait.
    bool errorShown() const
    {
        for (ZErrorState *candidate : window->findChildren<ZErrorState *>()) {
            if (candidate->isVisible())
                return true;
        }
        return false;
    }
    // Accepts a null view and gives an empty text, so that a missing view shows up as a failed
    // comparison.
    static QString textOf(ZErrorState *view, const char *name)
    {
        auto *label = view ? view->findChild<QLabel *>(QString::fromLatin1(name)) : nullptr;
        return label ? label->text() : QString();
    }
    // A failed ASSERT leaves this helper but not the test that called it; the test then fails on
    // the state it waits for next.
    static void clickRetry(ZErrorState *view)
    {
        auto *button = view->findChild<QPushButton *>(QStringLiteral("errorStateRetryButton"));
        ASSERT_NE(button, nullptr);
        test_support::click(button, Qt::LeftButton);
    }

    // Skips hidden pages and pages that have no grid yet. Until the list is on screen the result
    // is empty, so callers poll it with waitUntil.
    QStringList cardLabels() const
    {
        QStringList labels;
        for (auto *page : window->findChildren<QRManagementPage *>()) {
            if (page->isVisible() && page->grid()) {
                for (QrTableCard *card : page->grid()->cards())
                    labels << card->table().label();
            }
        }
        return labels;
    }
    // Sign-ins go to the same endpoint, so renewals are told apart by "refresh_token" in the
    // query. The comparison yields true or false and adds 1 or 0. The count starts at the last
    // clearRequestLog().
    int refreshRequests() const
    {
        int count = 0;
        for (const Json &entry : backend.requestLog(QStringLiteral("/auth/v1/token")))
            count += entry["query"].get<std::string>().find("refresh_token") != std::string::npos;
        return count;
    }
    // The QR codes page, showing its error for a table list that could not be read.
    ZErrorState *tablePageWithFailedList()
    {
        // Injected before the app opens, so that even the first read of the tables fails.
        backend.inject(failing(QStringLiteral("/rest/v1/restaurant_tables"), QStringLiteral("GET"), 200, kCutJson));
        openApp();
        show(QStringLiteral("/qr-codes"), QStringLiteral("qrManagementPage"));
        ZErrorState *error = errorView();
        // EXPECT is used because ASSERT cannot stand in a function that returns a value. The
        // callers assert on the returned pointer instead.
        EXPECT_NE(error, nullptr);
        EXPECT_EQ(textOf(error, "errorStateMessage"), "Please try again in a moment.");
        // The error stays on screen while the backend is sound again, so the caller decides what
        // the retry will meet.
        backend.clearInjections();
        return error;
    }

    QString ownerId;
    QString restaurantId;
};

TEST_F(BackendRecoveryTest, TheDashboardsTryAgainReloadsTheSharedHoldersItsErrorCameFrom)
{
    // The two failures end at different times: the one for the restaurants is used up after one
    // answer, while the one for the settings row lasts until it is cleared. This lets the test go
    // through the recovery in two steps.
    backend.inject(
        failing(QStringLiteral("/rest/v1/restaurants"), QStringLiteral("GET"), 502, kHtmlFailure, "text/html", 1));
    backend.inject(failing(QStringLiteral("/rest/v1/user_settings"), QStringLiteral("GET"), 200, kCutJson));
    openApp();
    // A QPointer turns null if the view is destroyed, so the later comparison cannot match a
    // dangling address.
    QPointer<ZErrorState> error = errorView();
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(textOf(error, "errorStateTitle"), "Could not load your restaurant");
    // A failed read is not a failed save.
    EXPECT_EQ(textOf(error, "errorStateMessage"), "Please try again in a moment.");

    // The list loads now; the selection (the settings row) still fails, on the same error view.
    backend.clearRequestLog();
    clickRetry(error);
    // Waiting for the error alone would pass at once, since the old one is still there. The log,
    // cleared before the click, proves that the settings were read again, and the loading check
    // proves that this read has ended.
    ASSERT_TRUE(waitUntil([&] {
        const auto restaurant = appContainer()->read(restaurantNotifierProvider);
        return !backend.requestLog(QStringLiteral("/rest/v1/user_settings")).empty() && restaurant.hasError()
               && !restaurant.isLoading() && errorShown();
    }));
    // Asks for the very same object: the second failure must not replace the view.
    ASSERT_EQ(errorView(), error.data());
    EXPECT_EQ(textOf(error, "errorStateTitle"), "Could not load your restaurant");

    backend.clearInjections();
    clickRetry(error);
    // A successful state may still hold no restaurant, so the value inside it is checked as well.
    EXPECT_TRUE(waitUntil([&] {
        return !errorShown() && appContainer()->read(restaurantNotifierProvider).isData()
               && appContainer()->read(restaurantNotifierProvider).value().has_value();
    }));
}

TEST_F(BackendRecoveryTest, TheInsightsTryAgainAndTheSettingsSectionsRecoverFromAFailedSettingsRow)
{
    backend.inject(failing(QStringLiteral("/rest/v1/user_settings"), QStringLiteral("GET"), 200, kCutJson));
    openApp();
    show(QStringLiteral("/settings/notifications"), QStringLiteral("settingsNotificationsPage"));
    QLabel *loadError = shown<QLabel>(QStringLiteral("settingsLoadError"));
    ASSERT_NE(loadError, nullptr);
    EXPECT_EQ(loadError->text(), "We could not load this information. Please try again later.");

    show(QStringLiteral("/insights"), QStringLiteral("aiInsightsPage"));
    ZErrorState *error = errorView();
    ASSERT_NE(error, nullptr);
    // Cleared before the click, so the retry meets a working backend.
    backend.clearInjections();
    clickRetry(error);
    EXPECT_TRUE(waitUntil([&] { return appContainer()->read(aiInsightsNotifierProvider).isData() && !errorShown(); }));

    // Comes back to the section that showed the load error: its switch must be there now, although
    // the retry was pressed on another page.
    show(QStringLiteral("/settings/notifications"), QStringLiteral("settingsNotificationsPage"));
    EXPECT_NE(shown<QCheckBox>(QStringLiteral("weeklySummarySwitch")), nullptr);
}

TEST_F(BackendRecoveryTest, ASettingsValueThatCannotBeReadTakesItsDefaultAndEveryPageLoads)
{
    // The stored row as an older or hand-mended database may hold it: a text where the threshold is a number.
    const Json row{{"user_id", ownerId.toStdString()},
                   {"newsletter_subscribed", true},
                   {"email_weekly_summary", false},
                   {"timezone", "Europe/Berlin"},
                   {"critical_rating_threshold", "abc"},
                   {"selected_restaurant_id", restaurantId.toStdString()},
                   {"updated_at", "2026-03-01T10:00:00+00:00"}};
    // The injection stands in for the stored row and lasts for the whole test, so each page opened
    // below reads the same bad threshold.
    backend.inject(failing(QStringLiteral("/rest/v1/user_settings"), QStringLiteral("GET"), 200,
                           QByteArray::fromStdString(Json::array({row}).dump())));
    openApp();
    // The restaurant comes from selected_restaurant_id in the same row, so finding "Bistro" shows
    // that one unreadable value did not cost the others.
    EXPECT_TRUE(waitUntil([&] {
        const auto active = appContainer()->read(restaurantNotifierProvider);
        return active.isData() && active.value() && active.value()->name() == QStringLiteral("Bistro");
    }));
    EXPECT_NE(shown<QWidget>(QStringLiteral("dashboardPage")), nullptr);
    EXPECT_FALSE(errorShown());
    QWidget *switcher = shown<QWidget>(QStringLiteral("sidebarRestaurantSwitcher"));
    ASSERT_NE(switcher, nullptr);
    EXPECT_EQ(switcher->findChild<QAbstractButton *>(QStringLiteral("restaurantSwitcherPill"))->accessibleName(),
              "Bistro");

    show(QStringLiteral("/insights"), QStringLiteral("aiInsightsPage"));
    EXPECT_TRUE(waitUntil([&] { return appContainer()->read(aiInsightsNotifierProvider).isData(); }));
    EXPECT_FALSE(errorShown());

    // The threshold shows as a row without one does; the values beside it are the row's own.
    show(QStringLiteral("/settings/notifications"), QStringLiteral("settingsNotificationsPage"));
    auto *threshold = shown<SettingsValueTile>(QStringLiteral("criticalThresholdTile"));
    ASSERT_NE(threshold, nullptr);
    EXPECT_EQ(threshold->value(), "<= 2 stars");
    // The two switches hold opposite values in the row, so giving both the same state would fail
    // one of the checks.
    auto *newsletter = shown<QCheckBox>(QStringLiteral("newsletterSwitch"));
    ASSERT_NE(newsletter, nullptr);
    EXPECT_TRUE(newsletter->isChecked());
    auto *weekly = shown<QCheckBox>(QStringLiteral("weeklySummarySwitch"));
    ASSERT_NE(weekly, nullptr);
    EXPECT_FALSE(weekly->isChecked());
}

TEST_F(BackendRecoveryTest, ASettingsSectionOpenedAgainLoadsWhatFailedBefore)
{
    backend.inject(failing(QStringLiteral("/rest/v1/user_settings"), QStringLiteral("GET"), 200, kCutJson));
    openApp();
    show(QStringLiteral("/settings/notifications"), QStringLiteral("settingsNotificationsPage"));
    ASSERT_NE(shown<QLabel>(QStringLiteral("settingsLoadError")), nullptr);
    backend.clearInjections();
    // Leaving the section and opening it again is the whole remedy here; no retry button is
    // pressed.
    show(QStringLiteral("/settings"), QStringLiteral("settingsPage"));
    show(QStringLiteral("/settings/notifications"), QStringLiteral("settingsNotificationsPage"));
    EXPECT_NE(shown<QCheckBox>(QStringLiteral("weeklySummarySwitch")), nullptr);
}

TEST_F(BackendRecoveryTest, A401FromTheTablesRenewsTheSessionOnceAndRepeatsTheRequest)
{
    ZErrorState *error = tablePageWithFailedList();
    ASSERT_NE(error, nullptr);
    // Drops the requests made while opening, so the counts below cover the retry alone.
    backend.clearRequestLog();
    // Refuses a single read. The repeated one reaches the real handler and brings the table.
    backend.inject(failing(QStringLiteral("/rest/v1/restaurant_tables"), QStringLiteral("GET"), 401, kJwtExpired,
                           "application/json; charset=utf-8", 1));
    clickRetry(error);
    EXPECT_TRUE(waitUntil([&] { return cardLabels() == QStringList{QStringLiteral("Table 1")}; }));
    EXPECT_EQ(refreshRequests(), 1);
    // Two requests: the refused one and its repetition with the renewed session.
    EXPECT_EQ(backend.requestLog(QStringLiteral("/rest/v1/restaurant_tables")).size(), 2u);
    EXPECT_EQ(appContainer()->read(authNotifierProvider), ZAuthState::authenticated);
}

TEST_F(BackendRecoveryTest, A401WhoseRenewalIsRefusedEndsTheSessionWithANotice)
{
    ZErrorState *error = tablePageWithFailedList();
    ASSERT_NE(error, nullptr);
    // This refusal has no limit, so a repeated read could not succeed either; the session can end
    // in no other way than at the sign-in page.
    backend.inject(failing(QStringLiteral("/rest/v1/restaurant_tables"), QStringLiteral("GET"), 401, kJwtExpired));
    backend.inject(
        failing(QStringLiteral("/auth/v1/token"), QStringLiteral("POST"), 400,
                R"({"code":"refresh_token_not_found","message":"Invalid Refresh Token: Refresh Token Not Found"})"));
    clickRetry(error);
    EXPECT_TRUE(waitUntil([&] { return engine().currentLocation() == QStringLiteral("/login"); }));
    EXPECT_TRUE(waitForToast(QStringLiteral("Your session has ended. Please sign in again.")));
    // The log was not cleared, so this is the count since the app opened: a refused renewal is not
    // tried again.
    EXPECT_EQ(refreshRequests(), 1);
}

TEST_F(BackendRecoveryTest, ALostRenewalAnswerEndsInTheSameNoticeOnceTheSpentTokenIsRefused)
{
    ZErrorState *error = tablePageWithFailedList();
    ASSERT_NE(error, nullptr);
    backend.setTokenLifetimes(-1, -1, 0); // a spent refresh token is refused at once
    backend.inject(failing(QStringLiteral("/rest/v1/restaurant_tables"), QStringLiteral("GET"), 401, kJwtExpired));
    // The backend renews the session, but its answer comes after the client's 12-second deadline.
    backend.inject(RouteInjection{.path = QStringLiteral("/auth/v1/token"), .replyDelayMs = 13000, .times = 1});
    // The lost renewal fails the read; its automatic retry meets the 401 again and the spent token is refused.
    clickRetry(error);
    // This wait has to outlast the client's 12-second deadline and the automatic retry after it.
    EXPECT_TRUE(waitUntil([&] { return engine().currentLocation() == QStringLiteral("/login"); }));
    EXPECT_TRUE(waitForToast(QStringLiteral("Your session has ended. Please sign in again.")));
}

// Where the owner is when every read and the session's renewal answer 401, and what they do next.
struct SessionEndCase {
    const char *name;
    // Decides whether the feed has room for its detail pane. The test asks isWide() for the
    // outcome and does not compare the number itself.
    int width;
    const char *location; // shown first, with the first feedback selected where it is the wide feed
    // The object name of the page that must appear at the location before anything is made to
    // fail.
    const char *page;
    // Where the owner goes once the backend refuses ("{id}": a feedback not selected); none: they press F5 on the page.
    const char *next;
    // There they add a table (the page reads nothing of its own when it opens).
    bool addsTable = false;
    // There they press this button (the page shows what it read before).
    const char *presses = nullptr;
};

// GoogleTest finds this by its argument type and prints the case by name; without it the output
// would be the raw bytes of the struct.
void PrintTo(const SessionEndCase &entry, std::ostream *out) { *out << entry.name; }

class SessionEndTest : public BackendRecoveryTest, public ::testing::WithParamInterface<SessionEndCase> {};

// The session ends with its notice on the sign-in page wherever the owner is: the feed with a feedback selected
// (where the list's failure while its body was being built once aborted the console), its detail page, the
// insights, the QR codes and the dashboard.
TEST_P(SessionEndTest, ReadsAndTheRenewalAnswering401EndTheSessionWithANotice)
{
    const SessionEndCase &entry = GetParam();
    // More than one feedback is needed, so that there is one left to open besides the one the wide
    // feed selects.
    Json feedback = Json::array();
    for (int rating : {2, 4, 5})
        feedback.push_back(
            Json{{"restaurant_id", restaurantId.toStdString()}, {"rating", rating}, {"comment", "Fine evening"}});
    const Json rows = backend.insertRows(QStringLiteral("feedbacks"), feedback);
    ASSERT_EQ(rows.size(), 3u);
    openApp();
    setWidth(entry.width);
    QWidget *page = show(QString::fromLatin1(entry.location), QString::fromLatin1(entry.page));
    ASSERT_NE(page, nullptr);
    QString selected;
    // The wide feed selects a feedback on its own, a little after the page appears, so the test
    // waits for it. On a narrow feed the selected id stays empty and the first row is taken below.
    if (auto *feed = qobject_cast<FeedbackFeedPage *>(page); feed && feed->isWide()) {
        ASSERT_TRUE(waitUntil([&] { return feed->detailPane() && feed->detailPane()->hasFeedback(); }));
        selected = feed->detailPane()->feedbackId();
    }
    // A feedback other than the one selected.
    QString other = QString::fromStdString(rows[0]["id"].get<std::string>());
    if (other == selected)
        other = QString::fromStdString(rows[1]["id"].get<std::string>());

    // Put in place after the first page has loaded: from here on, table reads and the renewal are
    // both refused, while the page still shows what it read before.
    backend.inject(failing(QStringLiteral("/rest/v1/*"), {}, 401, kJwtExpired));
    backend.inject(failing(QStringLiteral("/auth/v1/token"), QStringLiteral("POST"), 401,
                           R"({"code":401,"error_code":"bad_jwt","msg":"invalid JWT: token is expired"})"));
    // A location without "{id}" passes through the replacement unchanged. Without a next location,
    // F5 makes the current page read again.
    if (entry.next)
        engine().go(QString::fromLatin1(entry.next).replace(QStringLiteral("{id}"), other));
    else
        QTest::keyClick(page, Qt::Key_F5);
    // The page alone would go on showing earlier data, so the button forces a new read.
    if (entry.presses) {
        auto *button = shown<QAbstractButton>(QString::fromLatin1(entry.presses));
        ASSERT_NE(button, nullptr);
        test_support::click(button, Qt::LeftButton);
    }
    // Opening this page sends no read that could be refused, so adding a table provides the
    // request that meets the 401.
    if (entry.addsTable) {
        auto *add = shown<QToolButton>(QStringLiteral("qrAddTableFab"));
        ASSERT_NE(add, nullptr);
        test_support::click(add, Qt::LeftButton);
        auto *dialog = this->dialog<TableLabelDialog>();
        ASSERT_NE(dialog, nullptr);
        test_support::click(dialog->confirmButton(), Qt::LeftButton);
    }
    // The location is printed on failure, which shows the page the owner was left on.
    EXPECT_TRUE(waitUntil([&] { return engine().currentLocation() == QStringLiteral("/login"); }))
        << entry.name << ": " << engine().currentLocation().toStdString();
    EXPECT_TRUE(waitForToast(QStringLiteral("Your session has ended. Please sign in again."))) << entry.name;
    EXPECT_EQ(appContainer()->read(authNotifierProvider), ZAuthState::unauthenticated) << entry.name;
}

// Seven situations run through the same test body. The QR codes case sets addsTable; the dashboard
// case passes false there to reach the button's name after it.
INSTANTIATE_TEST_SUITE_P(
    EveryPage, SessionEndTest,
    ::testing::Values(SessionEndCase{"feed", 1280, "/feedback", "feedbackFeedPage", nullptr},
                      SessionEndCase{"narrow feed", 700, "/feedback", "feedbackFeedPage", nullptr},
                      SessionEndCase{"detail pane", 1280, "/feedback", "feedbackFeedPage", "/feedback?id={id}"},
                      SessionEndCase{"detail page", 700, "/feedback", "feedbackFeedPage", "/feedback/{id}"},
                      SessionEndCase{"insights", 1280, "/feedback", "feedbackFeedPage", "/insights"},
                      SessionEndCase{"QR codes", 700, "/feedback", "feedbackFeedPage", "/qr-codes", true},
                      SessionEndCase{"dashboard", 1280, "/feedback", "feedbackFeedPage", "/", false,
                                     "dashboardRefreshButton"}),
    [](const ::testing::TestParamInfo<SessionEndCase> &info) {
        // GoogleTest allows letters, digits and underscores in the names of cases, so "QR codes"
        // becomes "QR_codes". The results must stay distinct.
        QString name = QString::fromLatin1(info.param.name);
        name.replace(u' ', u'_');
        return name.toStdString();
    });

// The edge functions renew the session after a 401 as the tables do: once, then the call is made again with the new
// token (the local clock still calls the refused token fresh).
TEST_F(BackendRecoveryTest, A401FromAnEdgeFunctionRenewsTheSessionOnceAndRepeatsTheCall)
{
    // The calls are coroutines written as lambdas without captures. The restaurant id is passed by
    // value and so lives in the coroutine's own frame; a capture would live in the lambda object
    // instead. The container is a reference and has to outlive the call.
    struct Case {
        const char *function;
        std::function<QCoro::Task<void>(ZProviderContainer &, QString)> call;
    };
    const Case cases[] = {
        {"summary-generate-weekly-trigger",
         [](ZProviderContainer &container, QString restaurant) -> QCoro::Task<void> {
             // Kept in a local variable, so the repository handle stays in the coroutine's frame
             // while the call is awaited.
             const auto repository = container.read(aiInsightsRepositoryProvider);
             QCoro::Task<WeeklySummaryGenerationResult> trigger =
                 repository->triggerWeeklySummaryGeneration(restaurant);
             co_await std::move(trigger);
         }},
        {"dashboard-issue-theme",
         [](ZProviderContainer &container, QString restaurant) -> QCoro::Task<void> {
             const IssueThemeRequest request{restaurant, DashboardPeriod::weekly, FeedbackCategory::food,
                                             QStringLiteral("f1")};
             const auto repository = container.read(issueThemeRepositoryProvider);
             QCoro::Task<IssueTheme> theme = repository->fetchTheme(request, nullptr);
             co_await std::move(theme);
         }},
        {"account-request-email-change",
         [](ZProviderContainer &container, QString) -> QCoro::Task<void> {
             const auto repository = container.read(authenticationRepositoryProvider);
             QCoro::Task<void> request = repository->requestEmailChange(QStringLiteral("en"));
             co_await std::move(request);
         }},
    };
    openApp();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.function);
        const QString path = QStringLiteral("/functions/v1/") + QString::fromLatin1(c.function);
        // Cleared on each round, so the counts below belong to one function. The session itself
        // carries over: later rounds start with the one renewed before.
        backend.clearRequestLog();
        backend.inject(failing(path, QStringLiteral("POST"), 401, R"({"code":401,"message":"Invalid JWT"})",
                               "application/json; charset=utf-8", 1));
        // An exception is swallowed here, so the verdict rests on the log: the call was made
        // twice, with one renewal.
        try {
            runTask(c.call(*appContainer(), restaurantId));
        } catch (...) {
            // What the function answers the repeated call (a theme without evidence, say) is not the point here.
        }
        const Json calls = backend.requestLog(path);
        ASSERT_EQ(calls.size(), 2u);
        EXPECT_EQ(refreshRequests(), 1);
        EXPECT_EQ(appContainer()->read(authNotifierProvider), ZAuthState::authenticated);
    }
}

// A 401 from an edge function whose renewal the service refuses ends the session with its notice.
TEST_F(BackendRecoveryTest, A401FromAnEdgeFunctionWhoseRenewalIsRefusedEndsTheSessionWithANotice)
{
    openApp();
    show(QStringLiteral("/insights"), QStringLiteral("aiInsightsPage"));
    ZButton *generate = shown<ZButton>(QStringLiteral("generateSummaryButton"));
    ASSERT_NE(generate, nullptr);
    // A click on a disabled button does nothing, so the test waits until the page lets the owner
    // generate.
    ASSERT_TRUE(waitUntil([&] { return generate->isEnabled(); }));
    // Comes after the page has loaded, so the single renewal counted at the end is the one the
    // click caused.
    backend.clearRequestLog();
    backend.inject(failing(QStringLiteral("/functions/v1/summary-generate-weekly-trigger"), QStringLiteral("POST"), 401,
                           R"({"code":401,"message":"Invalid JWT"})"));
    backend.inject(
        failing(QStringLiteral("/auth/v1/token"), QStringLiteral("POST"), 400,
                R"({"code":"refresh_token_not_found","message":"Invalid Refresh Token: Refresh Token Not Found"})"));
    test_support::click(generate, Qt::LeftButton);
    EXPECT_TRUE(waitUntil([&] { return engine().currentLocation() == QStringLiteral("/login"); }));
    EXPECT_TRUE(waitForToast(QStringLiteral("Your session has ended. Please sign in again.")));
    EXPECT_EQ(refreshRequests(), 1);
}

// A token of 20 seconds is fresh after signing in: the owner stays signed in, and the session is renewed ahead of
// the token's end.
TEST_F(BackendRecoveryTest, AShortTokenLifetimeKeepsTheOwnerSignedInAndRenewsAhead)
{
    // Set before the app opens, since the lifetime has to apply to the first token.
    backend.setTokenLifetimes(20);
    openApp();
    show(QStringLiteral("/qr-codes"), QStringLiteral("qrManagementPage"));
    ASSERT_TRUE(waitUntil([&] { return cardLabels() == QStringList{QStringLiteral("Table 1")}; }));
    // Two renewals, not one: the renewed session must in turn be renewed ahead of its end.
    EXPECT_TRUE(waitUntil([&] { return refreshRequests() >= 2; }));
    EXPECT_EQ(appContainer()->read(authNotifierProvider), ZAuthState::authenticated);
    EXPECT_EQ(engine().currentLocation(), QStringLiteral("/qr-codes"));
}

// A new password set elsewhere ends the console's session at its next renewal, and the sign-in page says so.
TEST_F(BackendRecoveryTest, APasswordChangedElsewhereEndsTheSessionWithANotice)
{
    // Short enough for a renewal to fall due while the test waits, as nothing is clicked after the
    // password changes.
    backend.setTokenLifetimes(45);
    openApp();
    show(QStringLiteral("/qr-codes"), QStringLiteral("qrManagementPage"));
    ASSERT_TRUE(waitUntil([&] { return cardLabels() == QStringList{QStringLiteral("Table 1")}; }));
    // A second session of the same owner, outside the console. The password is changed with its
    // token, so the console gets no word of it until its own renewal is refused.
    const test_support::BackendSession elsewhere = backend.signIn(QStringLiteral("owner@example.test"), password);
    ASSERT_FALSE(elsewhere.accessToken.isEmpty());
    ASSERT_EQ(backend
                  .rest("PUT", QStringLiteral("/auth/v1/user"), Json{{"password", "another-secret-77"}},
                        elsewhere.accessToken)
                  .status,
              200);
    EXPECT_TRUE(waitUntil([&] { return engine().currentLocation() == QStringLiteral("/login"); }));
    EXPECT_TRUE(waitForToast(QStringLiteral("Your session has ended. Please sign in again.")));
}

TEST_F(BackendRecoveryTest, AWriteWhoseAnswerFailedAfterItWasAppliedIsReadAgain)
{
    openApp();
    show(QStringLiteral("/settings/notifications"), QStringLiteral("settingsNotificationsPage"));
    QCheckBox *weekly = shown<QCheckBox>(QStringLiteral("weeklySummarySwitch"));
    ASSERT_NE(weekly, nullptr);
    ASSERT_TRUE(waitUntil([&] { return weekly->isEnabled(); }));
    // The starting state is read instead of assumed; the checks below ask for its opposite.
    const bool before = weekly->isChecked();
    // The failure below answers a single POST to the settings. A write from start-up that was
    // still under way would use it up before the click does.
    ASSERT_TRUE(startUpWriteStored(ownerId));
    RouteInjection lost =
        failing(QStringLiteral("/rest/v1/user_settings"), QStringLiteral("POST"), 502, kHtmlFailure, "text/html", 1);
    // The backend carries out the write first and then answers 502, so the client sees a failure
    // although the row has changed.
    lost.afterHandler = true;
    backend.inject(lost);
    test_support::click(weekly, Qt::LeftButton, {}, weekly->rect().center());
    // The failure must be reported to the owner even though the value was stored.
    ASSERT_TRUE(waitUntil([&] { return !toastText().isEmpty(); }));
    ASSERT_TRUE(waitUntil([&] { return settingsRow(ownerId)["email_weekly_summary"] == !before; }));
    // The switch is looked up on each poll, as the page may have built a new one. It must be
    // enabled again and show the stored value, not the one from before the click.
    EXPECT_TRUE(waitUntil([&] {
        QCheckBox *shownSwitch = shown<QCheckBox>(QStringLiteral("weeklySummarySwitch"));
        return shownSwitch && shownSwitch->isEnabled() && shownSwitch->isChecked() == !before;
    }));

    show(QStringLiteral("/qr-codes"), QStringLiteral("qrManagementPage"));
    ASSERT_TRUE(waitUntil([&] { return cardLabels() == QStringList{QStringLiteral("Table 1")}; }));
    const QString tableId = QString::fromStdString(
        rows(QStringLiteral("/rest/v1/restaurant_tables?select=id"))[0]["id"].get<std::string>());
    // The same failure, applied after the write and answered once, now aimed at renaming a table.
    lost.path = QStringLiteral("/rest/v1/restaurant_tables");
    lost.method = QStringLiteral("PATCH");
    backend.inject(lost);
    auto tables = appContainer()->readNotifier(qrCodeNotifierProvider);
    // The rename throws because its answer was a 502, yet the card must read "Bar": the list is
    // read again and not put back to "Table 1".
    EXPECT_ANY_THROW(runTask(tables->renameTable(tableId, QStringLiteral("Bar"))));
    EXPECT_TRUE(waitUntil([&] { return cardLabels() == QStringList{QStringLiteral("Bar")}; }));
}

// Refusals that arrive together while the access token runs out under them: the feed's presets and its page (and
// an edge function call beside them) answered 401 at once. They share one renewal; each request is sent again with
// the renewed token and the session keeps its user; a renewal the service refuses ends the session with its notice.
struct ConcurrentRefusalCase {
    const char *name;
    bool withFunctionCall; // an edge function call is refused beside the feed's two reads
    // Chooses between the two endings: the renewal is answered by the backend's own handler, or
    // refused with a 400.
    bool renewalRefused;
};

void PrintTo(const ConcurrentRefusalCase &entry, std::ostream *out) { *out << entry.name; }

// Uses the signed-in owner of the base fixture; the cases differ in how many requests are refused
// and how the renewal ends.
class ConcurrentRefusalTest : public BackendRecoveryTest,
                              public ::testing::WithParamInterface<ConcurrentRefusalCase> {};

TEST_P(ConcurrentRefusalTest, RefusalsAtOnceShareOneRenewalAndKeepTheSession)
{
    const ConcurrentRefusalCase &entry = GetParam();
    backend.insertRows(QStringLiteral("feedbacks"),
                       Json::array({Json{{"restaurant_id", restaurantId.toStdString()}, {"rating", 4}}}));
    test_support::AppContainer &app = openApp();
    QWidget *page = show(QStringLiteral("/feedback"), QStringLiteral("feedbackFeedPage"));
    ASSERT_NE(page, nullptr);
    // The feed has to have asked for its page once, so that F5 later repeats reads on a page that
    // is already open.
    ASSERT_TRUE(
        waitUntil([&] { return !backend.requestLog(QStringLiteral("/rest/v1/rpc/feedback_feed_page")).empty(); }));
    // (Within the same second the server may sign the same access token again; the refresh token is new.)
    const QByteArray oldRefreshToken = app.dataSource().auth().currentSession()->refreshToken;

    const QString function = QStringLiteral("/functions/v1/summary-generate-weekly-trigger");
    const QString feedPage = QStringLiteral("/rest/v1/rpc/feedback_feed_page");
    // The list drives the rest of the test: each path is refused once, and its size is the number
    // of requests that must ask for a renewal, 2 or 3 with the function call.
    QStringList refused{QStringLiteral("/rest/v1/restaurant_feedback_filter_presets"), feedPage};
    if (entry.withFunctionCall)
        refused << function;
    // Clears the first load from the log, so that two entries for a path mean a refusal and a
    // repetition.
    backend.clearRequestLog();
    for (const QString &path : refused)
        backend.inject(failing(path, {}, 401,
                               path == function ? QByteArray(R"({"code":401,"message":"Invalid JWT"})") : kJwtExpired,
                               "application/json; charset=utf-8", 1));
    // The renewal waits at the backend until every refused request has asked for it.
    RouteInjection renewal{.path = QStringLiteral("/auth/v1/token"), .times = 1, .held = true};
    // Without a status and body of its own, the held renewal goes to the backend's handler once it
    // is released.
    if (entry.renewalRefused) {
        renewal.status = 400;
        renewal.body =
            R"({"code":"refresh_token_not_found","message":"Invalid Refresh Token: Refresh Token Not Found"})";
    }
    const int held = backend.inject(renewal);

    QTest::keyClick(page, Qt::Key_F5);
    // Keeps the task alive until the end of the test body, where its result is awaited once the
    // renewal is through.
    std::optional<QCoro::Task<void>> call;
    if (entry.withFunctionCall) {
        // The lambda is gone at the end of this statement while the coroutine goes on. That works
        // because it captures nothing: the id is copied into the coroutine's frame, and the
        // container belongs to the running app.
        call = [](ZProviderContainer &container, QString restaurant) -> QCoro::Task<void> {
            try {
                const auto repository = container.read(aiInsightsRepositoryProvider);
                QCoro::Task<WeeklySummaryGenerationResult> trigger =
                    repository->triggerWeeklySummaryGeneration(restaurant);
                co_await std::move(trigger);
            } catch (...) {
                // What the repeated call answers is not the point here.
            }
        }(app.container(), restaurantId);
    }
    // Counts the requests that have met a 401 and now wait for the renewal, judged by the app's
    // log. simplified() folds runs of blanks and line breaks, so a wrapped message still matches.
    const auto renewing = [&] {
        int count = 0;
        for (const QString &line : app.logEntries())
            count += test_support::AppContainer::unframed(line).simplified().contains(
                QStringLiteral("(HTTP 401); renewing the session"));
        return count;
    };
    // Used for the failure message alone: it lists what was sent when the expected number is not
    // reached.
    const auto requested = [&] {
        std::string paths;
        for (const Json &request : backend.requestLog())
            paths += request["method"].get<std::string>() + ' ' + request["path"].get<std::string>() + ' ';
        return paths;
    };
    // Released too early, the renewal could be over before the last 401 arrives, and the test
    // would no longer show that simultaneous refusals share it.
    ASSERT_TRUE(waitUntil([&] { return renewing() == int(refused.size()); })) << renewing() << ": " << requested();
    backend.release(held);

    if (entry.renewalRefused) {
        EXPECT_TRUE(waitUntil([&] { return engine().currentLocation() == QStringLiteral("/login"); }));
        EXPECT_TRUE(waitForToast(QStringLiteral("Your session has ended. Please sign in again.")));
        EXPECT_EQ(appContainer()->read(authNotifierProvider), ZAuthState::unauthenticated);
        // The stored session must be gone as well, not just the page changed.
        EXPECT_FALSE(app.dataSource().auth().currentSession().has_value());
        EXPECT_EQ(refreshRequests(), 1);
        return;
    }
    // Every refused request is sent again, with the renewed token.
    const auto sentAgain = [&] {
        // A path counts as repeated once it has two entries: the refused request and the one sent
        // after the renewal.
        for (const QString &path : refused) {
            if (backend.requestLog(path).size() < 2)
                return false;
        }
        return true;
    };
    ASSERT_TRUE(waitUntil(sentAgain));
    const std::optional<ZAuthSession> session = app.dataSource().auth().currentSession();
    ASSERT_TRUE(session.has_value());
    EXPECT_EQ(session->user.id, ownerId);
    EXPECT_EQ(app.dataSource().currentUserId(), ownerId);
    EXPECT_FALSE(session->refreshToken.isEmpty());
    // The refresh token proves the renewal, since the access token may come out the same within
    // one second.
    EXPECT_NE(session->refreshToken, oldRefreshToken);
    EXPECT_FALSE(session->accessToken.isEmpty());
    const std::string renewed = "Bearer " + session->accessToken.toStdString();
    // The last request on each path must carry the token of the current session; repeating it with
    // the refused token would fail here.
    for (const QString &path : refused) {
        const Json log = backend.requestLog(path);
        EXPECT_EQ(log.back()["headers"].value("authorization", std::string()), renewed) << path.toStdString();
    }
    EXPECT_EQ(refreshRequests(), 1);
    // Awaited before the log is cleared, so nothing of this call is left running to disturb the
    // counts that follow.
    if (call)
        runTask(std::move(*call));

    // Later requests carry the renewed token, and the session can be renewed again.
    backend.clearRequestLog();
    QTest::keyClick(page, Qt::Key_F5);
    ASSERT_TRUE(waitUntil([&] { return !backend.requestLog(feedPage).empty(); }));
    EXPECT_EQ(backend.requestLog(feedPage).back()["headers"].value("authorization", std::string()), renewed);
    // Asked for directly: the refresh token received in the shared renewal has to be valid for
    // another one. The log was cleared above, so this renewal is the one counted.
    runTask(app.dataSource().auth().refreshSession());
    EXPECT_EQ(refreshRequests(), 1);
    EXPECT_EQ(app.dataSource().currentUserId(), ownerId);
    EXPECT_EQ(appContainer()->read(authNotifierProvider), ZAuthState::authenticated);
    EXPECT_EQ(engine().currentLocation(), QStringLiteral("/feedback"));
}

INSTANTIATE_TEST_SUITE_P(TheFeed, ConcurrentRefusalTest,
                         ::testing::Values(ConcurrentRefusalCase{"presets and page", false, false},
                                           ConcurrentRefusalCase{"presets, page and an edge function", true, false},
                                           ConcurrentRefusalCase{"a renewal that is refused", true, true}),
                         [](const ::testing::TestParamInfo<ConcurrentRefusalCase> &info) {
                             QString name = QString::fromLatin1(info.param.name);
                             // A run of characters other than letters becomes one underscore:
                             // "presets, page and an edge function" turns into
                             // "presets_page_and_an_edge_function".
                             name.replace(QRegularExpression(QStringLiteral("[^A-Za-z]+")), QStringLiteral("_"));
                             return name.toStdString();
                         });

// A machine whose clock runs an hour or more ahead of the backend's: signing in, a restart, and the renewals ahead
// of a short token's end go on as they do with a clock that is right.
struct ClockAheadCase {
    const char *name;
    // How far the machine's clock is ahead of the backend's.
    int aheadSeconds;
    // The lifetime of an access token; below 60 the test expects renewals ahead of its end, from
    // 60 on it expects none after a restart.
    int tokenSeconds;
};

void PrintTo(const ClockAheadCase &entry, std::ostream *out) { *out << entry.name; }

class ClockAheadTest : public BackendRecoveryTest, public ::testing::WithParamInterface<ClockAheadCase> {};

TEST_P(ClockAheadTest, AClockAheadOfTheBackendSignsInAndStaysSignedIn)
{
    const ClockAheadCase &entry = GetParam();
    // Sets the backend back instead of moving the machine's clock forward. With 3600 seconds ahead
    // and tokens of 3600 seconds, the expiry the backend writes is the machine's present moment;
    // five hours ahead, it lies four hours in the past. Compared directly with the local clock,
    // such a token would count as expired on arrival.
    backend.advanceClock(-entry.aheadSeconds);
    backend.setTokenLifetimes(entry.tokenSeconds);
    openApp();
    show(QStringLiteral("/qr-codes"), QStringLiteral("qrManagementPage"));
    ASSERT_TRUE(waitUntil([&] { return cardLabels() == QStringList{QStringLiteral("Table 1")}; }));
    const auto repository = appContainer()->read(authenticationRepositoryProvider);
    ASSERT_TRUE(repository->hasCurrentSession());
    // The short token has to be renewed more than once, as with a clock that is right.
    if (entry.tokenSeconds < 60) {
        EXPECT_TRUE(waitUntil([&] { return refreshRequests() >= 2; }));
    }
    EXPECT_EQ(appContainer()->read(authNotifierProvider), ZAuthState::authenticated);

    // A restart finds the stored session fresh: a long-lived one needs no renewal.
    backend.clearRequestLog();
    // Opens the app a second time over the session stored by the first. The log was cleared
    // before, so a renewal counted below would come from this start.
    openApp();
    show(QStringLiteral("/qr-codes"), QStringLiteral("qrManagementPage"));
    ASSERT_TRUE(waitUntil([&] { return cardLabels() == QStringList{QStringLiteral("Table 1")}; }));
    EXPECT_EQ(appContainer()->read(authNotifierProvider), ZAuthState::authenticated);
    // Left out for the 20-second tokens, which may well fall due for renewal while the app starts
    // again.
    if (entry.tokenSeconds >= 60) {
        EXPECT_EQ(refreshRequests(), 0);
    }
    EXPECT_EQ(engine().currentLocation(), QStringLiteral("/qr-codes"));
}

INSTANTIATE_TEST_SUITE_P(Skew, ClockAheadTest,
                         ::testing::Values(ClockAheadCase{"an hour ahead", 3600, 3600},
                                           ClockAheadCase{"five hours ahead", 5 * 3600, 3600},
                                           ClockAheadCase{"an hour ahead with tokens of 20 seconds", 3600, 20}),
                         [](const ::testing::TestParamInfo<ClockAheadCase> &info) {
                             QString name = QString::fromLatin1(info.param.name);
                             // Digits are kept here, so the 20 in the last case stays in its name.
                             name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("_"));
                             return name.toStdString();
                         });

} // namespace
