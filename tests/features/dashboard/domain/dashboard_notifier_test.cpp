#include "features/dashboard/domain/dashboard_category_view_mode_notifier.h"
#include "features/dashboard/domain/dashboard_notifier.h"
#include "features/dashboard/domain/dashboard_period_notifier.h"
#include "features/restaurant/domain/restaurant_notifier.h"

#include "support/app/owner_fixture.h"

#include <gtest/gtest.h>

using test_support::Json;
using test_support::runTask;
using test_support::waitUntil;

namespace {

class DashboardNotifierTest : public test_support::OwnerFixture {
protected:
    std::optional<DashboardStats> shown(test_support::AppContainer &app)
    {
        const ZAsyncValue<DashboardStats> state = app.container().read(dashboardNotifierProvider);
        return state.isData() ? std::optional<DashboardStats>(state.value()) : std::nullopt;
    }
    size_t feedbackReads() const { return backend.requestLog(QStringLiteral("/rest/v1/feedbacks")).size(); }
};

TEST_F(DashboardNotifierTest, DISABLED_KeepsThePeriodAcrossRefreshesAndReloadsTheSamePeriodOnRequest)
{
    const QString owner = createOwner(QStringLiteral("owner@example.test"));
    const QString restaurant = insertRestaurant(owner, QStringLiteral("Bistro"));
    const ZInstant now = ZInstant::nowUtc();
    Json rows = Json::array();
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
              DashboardStats::empty(QStringLiteral("weekly")));
    EXPECT_EQ(feedbackReads(), 0u);
    EXPECT_EQ(app.container().read(dashboardCategoryViewModeProvider), DashboardCategoryViewMode::expanded);

    signIn(app, QStringLiteral("owner@example.test"));
    auto watching = app.container().listen(dashboardNotifierProvider, [](const auto &, const auto &) {});
    ASSERT_TRUE(waitUntil([&] { return shown(app) && shown(app)->totalFeedbacks == 2; }));
    EXPECT_EQ(shown(app)->period, QStringLiteral("weekly"));

    app.container().readNotifier(dashboardNotifierProvider)->changePeriod(DashboardPeriod::monthly);
    ASSERT_TRUE(waitUntil([&] { return shown(app) && shown(app)->period == QStringLiteral("monthly"); }));
    EXPECT_EQ(shown(app)->totalFeedbacks, 3);
    EXPECT_EQ(app.container().read(dashboardPeriodProvider), DashboardPeriod::monthly);

    // A refresh, and the same period again, read anew and keep the period.
    for (int round = 0; round < 2; ++round) {
        const size_t before = feedbackReads();
        const auto notifier = app.container().readNotifier(dashboardNotifierProvider);
        if (round == 0)
            notifier->refresh();
        else
            notifier->changePeriod(DashboardPeriod::monthly);
        ASSERT_TRUE(waitUntil([&] { return feedbackReads() > before && shown(app).has_value(); }));
        EXPECT_EQ(shown(app)->period, QStringLiteral("monthly"));
        EXPECT_EQ(shown(app)->totalFeedbacks, 3);
    }
}

} // namespace
