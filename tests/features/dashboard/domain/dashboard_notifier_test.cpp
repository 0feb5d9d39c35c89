/*
 * Runs the dashboard provider inside an app container against the test backend and checks which
 * statistics it shows and how often it reads feedback. Each test stores its rows first, signs an
 * owner in, keeps a listener open and then polls with waitUntil, because the statistics arrive
 * asynchronously. Reads are counted from the backend's request log. The paging test also puts a
 * counting client in front of the transport to see how many requests wait or were aborted, so that
 * client has to be in place before the provider is first listened to.
 */
#include "data/supabase/supabase_data_source.h"
#include "features/dashboard/domain/dashboard_category_view_mode_notifier.h"
#include "features/dashboard/domain/dashboard_notifier.h"
#include "features/dashboard/domain/dashboard_period_notifier.h"
#include "features/restaurant/domain/restaurant_notifier.h"
#include "features/restaurant/domain/selected_restaurant_id_notifier.h"
#include "platform/backend/backend_client.h"

#include "support/app/counting_http_client.h"
#include "support/app/owner_fixture.h"

#include <gtest/gtest.h>

#include <functional>

using test_support::CountingHttpClient;
using test_support::Json;
using test_support::runTask;
using test_support::waitUntil;

namespace {

class DashboardNotifierTest : public test_support::OwnerFixture {
protected:
    // Gives nothing while the provider holds no data, so wait conditions must test the result
    // before they dereference it.
    std::optional<DashboardStats> shown(test_support::AppContainer &app)
    {
        const ZAsyncValue<DashboardStats> state = app.container().read(dashboardNotifierProvider);
        return state.isData() ? std::optional<DashboardStats>(state.value()) : std::nullopt;
    }
    // Reads only: the rows the test inserts reach the backend through the same path.
    size_t feedbackReads() const
    {
        size_t reads = 0;
        for (const Json &entry : backend.requestLog(QStringLiteral("/rest/v1/feedbacks")))
            reads += entry["method"] == "GET" ? 1 : 0;
        return reads;
    }
};

TEST_F(DashboardNotifierTest, KeepsThePeriodAcrossRefreshesAndReloadsTheSamePeriodOnRequest)
{
    const QString owner = createOwner(QStringLiteral("owner@example.test"));
    const QString restaurant = insertRestaurant(owner, QStringLiteral("Bistro"));
    const ZInstant now = ZInstant::nowUtc();
    Json rows = Json::array();
    // One and three days back lie inside the seven-day window, twenty days only inside the
    // thirty-day one. The week therefore has to show 2 feedbacks and the month 3.
    for (int days : {1, 3, 20}) {
        rows.push_back(
            Json{{"restaurant_id", restaurant.toStdString()},
                 {"rating", 4},
                 {"created_at", now.addMicroseconds(-qint64(days) * 86'400'000'000).toIso8601String().toStdString()}});
    }
    ASSERT_EQ(backend.insertRows(QStringLiteral("feedbacks"), rows).size(), 3u);
    auto &app = start();
    // Without a signed-in user there is no restaurant: the empty statistics of the week, and no read.
    EXPECT_EQ(runTask(app.container().readFuture(dashboardNotifierProvider)),
              DashboardStats::empty(DashboardPeriod::weekly));
    EXPECT_EQ(feedbackReads(), 0u);
    EXPECT_EQ(app.container().read(dashboardCategoryViewModeProvider), DashboardCategoryViewMode::expanded);

    signIn(app, QStringLiteral("owner@example.test"));
    auto watching = app.container().listen(dashboardNotifierProvider, [](const auto &, const auto &) {});
    // The signed-out statistics had a total of 0, so waiting for 2 also proves that the sign-in
    // led to a new read.
    ASSERT_TRUE(waitUntil([&] { return shown(app) && shown(app)->totalFeedbacks == 2; }));
    EXPECT_EQ(shown(app)->period, DashboardPeriod::weekly);

    app.container().readNotifier(dashboardNotifierProvider)->changePeriod(DashboardPeriod::monthly);
    // Waits for the period and not just for a value, since the weekly statistics may still be
    // shown right after the change.
    ASSERT_TRUE(waitUntil([&] { return shown(app) && shown(app)->period == DashboardPeriod::monthly; }));
    EXPECT_EQ(shown(app)->totalFeedbacks, 3);
    EXPECT_EQ(app.container().read(dashboardPeriodProvider), DashboardPeriod::monthly);

    // A refresh, and the same period again, read anew and keep the period.
    for (int round = 0; round < 2; ++round) {
        // Taken before the call. The monthly statistics on screen already have the expected period
        // and total, so only a higher number of reads proves that something was loaded again.
        const size_t before = feedbackReads();
        const auto notifier = app.container().readNotifier(dashboardNotifierProvider);
        if (round == 0)
            notifier->refresh();
        else
            notifier->changePeriod(DashboardPeriod::monthly);
        ASSERT_TRUE(waitUntil([&] { return feedbackReads() > before && shown(app).has_value(); }));
        EXPECT_EQ(shown(app)->period, DashboardPeriod::monthly);
        EXPECT_EQ(shown(app)->totalFeedbacks, 3);
    }
}

TEST_F(DashboardNotifierTest, AnotherPeriodOrRestaurantAbortsEveryPageInFlight)
{
    const QString owner = createOwner(QStringLiteral("owner@example.test"));
    const QString first = insertRestaurant(owner, QStringLiteral("Bistro"));
    const QString second = insertRestaurant(owner, QStringLiteral("Second Bistro"));
    const ZInstant now = ZInstant::nowUtc();
    // The rows lie ten seconds apart, so the oldest of 5500 is 55,000 seconds old, a little over
    // 15 hours. All of them fall inside the week as well as the month, which is why a change of
    // period still ends at 5500.
    for (const auto &[restaurant, count] : {std::pair{first, 5500}, std::pair{second, 1200}}) {
        Json rows = Json::array();
        for (int i = 0; i < count; ++i) {
            rows.push_back(
                Json{{"restaurant_id", restaurant.toStdString()},
                     {"rating", 1 + i % 5},
                     {"created_at", now.addMicroseconds(-qint64(i + 1) * 10'000'000).toIso8601String().toStdString()}});
        }
        ASSERT_EQ(backend.insertRows(QStringLiteral("feedbacks"), rows).size(), rows.size());
    }
    struct Case {
        const char *name;
        // Runs while the later pages hang and must make the provider drop them.
        std::function<void(test_support::AppContainer &)> moveOn;
        int total; // of the statistics shown next
    };
    const Case cases[] = {
        {"another period",
         [](test_support::AppContainer &app) {
             app.container().readNotifier(dashboardNotifierProvider)->changePeriod(DashboardPeriod::monthly);
         },
         5500},
        {"another restaurant",
         [&](test_support::AppContainer &app) {
             runTask(app.container().readNotifier(selectedRestaurantIdProvider)->select(second));
         },
         1200},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto &app = start();
        signIn(app, QStringLiteral("owner@example.test"));
        const auto context = app.dataSource().client().context();
        // Wrapped after the sign-in, so the sign-in's own requests are not counted. A new counter
        // for each case starts its numbers at zero.
        const auto counting = std::make_shared<CountingHttpClient>(context->transport);
        context->transport = counting;
        // The first page is answered; every later one hangs far longer than the test waits.
        backend.clearRequestLog();
        // The order of the two injections matters: this one serves a single read and adds no
        // delay, and the delayed one is left for the reads after it.
        backend.inject({.path = QStringLiteral("/rest/v1/feedbacks"), .method = QStringLiteral("GET"), .times = 1});
        backend.inject(
            {.path = QStringLiteral("/rest/v1/feedbacks"), .method = QStringLiteral("GET"), .delayMs = 20000});
        auto watching = app.container().listen(dashboardNotifierProvider, [](const auto &, const auto &) {});
        // Four pages after the first are asked together, and no more while they wait.
        ASSERT_TRUE(waitUntil([&] { return feedbackReads() == 5 && counting->counts().waiting == 4; }));
        EXPECT_EQ(feedbackReads(), 5u);
        // Without this the reads that follow the move would meet the 20-second delay too, and the
        // new statistics would not come in time.
        backend.clearInjections();
        c.moveOn(app);
        // The 10-second bound is shorter than the 20-second delay, so the waiting requests cannot
        // have ended by being answered.
        ASSERT_TRUE(waitUntil([&] { return counting->counts().aborted == 4; }, std::chrono::seconds(10)))
            << "aborted " << counting->counts().aborted << ", waiting " << counting->counts().waiting << ", reads "
            << feedbackReads();
        // The total is reached only when every page of the new selection has been folded in, so a
        // partly read result does not pass.
        ASSERT_TRUE(
            waitUntil([&] { return shown(app) && shown(app)->totalFeedbacks == c.total; }, std::chrono::seconds(20)));
        // With the new statistics complete, a request still waiting here could only be a leftover
        // of the old selection.
        EXPECT_EQ(counting->counts().waiting, 0);
        watching.close();
    }
}

} // namespace
