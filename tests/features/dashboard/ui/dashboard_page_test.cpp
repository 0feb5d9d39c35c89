#include "features/dashboard/ui/pages/dashboard_page.h"

#include "features/dashboard/data/dashboard_repository.h"
#include "features/dashboard/domain/dashboard_notifier.h"
#include "features/dashboard/ui/widgets/biggest_issue_card.h"
#include "features/dashboard/ui/widgets/category_overview_card.h"
#include "features/dashboard/ui/widgets/overview_card.h"
#include "features/dashboard/ui/widgets/rating_trend_section.h"
#include "features/dashboard/ui/widgets/recent_feedbacks_section.h"
#include "features/restaurant/domain/restaurant_list_notifier.h"
#include "features/restaurant/domain/restaurant_notifier.h"
#include "features/restaurant/domain/selected_restaurant_id_notifier.h"
#include "platform/router/router_engine.h"
#include "platform/router/router_view.h"
#include "platform/time/instant.h"
#include "providers/data_providers.h"
#include "utils/number_format.h"

#include "support/app/dashboard_states.h"
#include "support/app/routed_app_fixture.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QUrlQuery>

#include <map>

using test_support::Json;
using test_support::runTask;
using test_support::waitUntil;

namespace {

DashboardPage *dashboardIn(QWidget &window) { return window.findChild<DashboardPage *>(); }

// The dashboard at "/" in the application's router, signed in as the demo owner (two restaurants with feedback
// over the past weeks).
class DashboardPageTest : public test_support::RoutedAppTest {
protected:
    void SetUp() override
    {
        RoutedAppTest::SetUp();
        runTask(app->signIn(backend->demoEmail(), backend->demoPassword()));
        ASSERT_TRUE(waitUntil([&] { return activeRestaurant().has_value(); }));
        engine().go(QStringLiteral("/"));
        ASSERT_TRUE(waitUntil([&] { return page() != nullptr; }));
    }

    DashboardPage *page() { return dashboardIn(window); }
    std::optional<RestaurantModel> activeRestaurant() const
    {
        const auto state = app->container().read(restaurantNotifierProvider);
        return state.isData() && state.value() ? state.value() : std::nullopt;
    }
    // The statistics of the restaurant's rows of the last `days` days (all with 0), read past the console.
    DashboardStats statsOfRows(const QString &restaurantId, const QString &period, int days) const
    {
        QString path =
            QStringLiteral("/rest/v1/feedbacks?select=*&order=created_at.asc,id.asc&restaurant_id=eq.") + restaurantId;
        if (days > 0) {
            const ZInstant start = ZInstant::nowUtc().addMicroseconds(-qint64(days) * 86'400'000'000);
            path += QStringLiteral("&created_at=gte.")
                    + QString::fromUtf8(QUrl::toPercentEncoding(start.toIso8601String()));
        }
        QList<FeedbackModel> feedbacks;
        for (const Json &row : backend->serviceRest("GET", path).json())
            feedbacks.append(FeedbackModel::fromJson(nlohmann::json::parse(row.dump())));
        return DashboardStats::fromFeedbacks(feedbacks, period);
    }
    bool showsContent()
    {
        auto *content = page()->findChild<QWidget *>(QStringLiteral("dashboardContent"));
        return content && content->isVisibleTo(page());
    }
    QStringList metricValues()
    {
        QStringList values;
        for (OverviewCard *card : page()->overviewCards())
            values.append(card->valueText());
        return values;
    }
    QString selectedChip()
    {
        for (QPushButton *chip : page()->periodChips()) {
            if (chip->property("selected").toBool())
                return chip->property("period").toString();
        }
        return {};
    }
    QPushButton *chip(const char *period)
    {
        for (QPushButton *chip : page()->periodChips()) {
            if (chip->property("period").toString() == QLatin1String(period))
                return chip;
        }
        return nullptr;
    }
    bool showsStats(const DashboardStats &stats)
    {
        return showsContent()
               && metricValues()
                      == QStringList{QString::number(stats.totalFeedbacks), formatDecimal(stats.averageRating, 1)}
               && selectedChip() == stats.period;
    }
    size_t feedbackReads() const
    {
        size_t reads = 0;
        for (const Json &entry : backend->requestLog(QStringLiteral("/rest/v1/feedbacks")))
            reads += entry["method"] == "GET" ? 1 : 0;
        return reads;
    }
    void resizeTo(int width)
    {
        window.resize(width, 800);
        view->resize(width, 800);
        QCoreApplication::processEvents();
    }
};

TEST_F(DashboardPageTest, ShowsTheStatisticsOfTheRowsAndFollowsThePeriodChips)
{
    const QString restaurant = activeRestaurant()->id();
    const DashboardStats weekly = statsOfRows(restaurant, QStringLiteral("weekly"), 7);
    ASSERT_GT(weekly.totalFeedbacks, 0);
    ASSERT_TRUE(waitUntil([&] { return showsStats(weekly); })) << metricValues().join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(page()->isWide());
    EXPECT_TRUE(page()->findChild<QWidget *>(QStringLiteral("dashboardTitle"))->isVisibleTo(page()));
    EXPECT_EQ(page()->findChild<QWidget *>(QStringLiteral("brandedAppBar")), nullptr);
    EXPECT_EQ(page()->categoryCard()->mode(), DashboardCategoryViewMode::expanded);
    ASSERT_TRUE(waitUntil([&] { return page()->ratingTrend()->state() == RatingTrendSection::State::points; }));
    ASSERT_TRUE(waitUntil([&] { return page()->recentFeedbacks()->feedbacks().size() == 5; }));

    const DashboardStats monthly = statsOfRows(restaurant, QStringLiteral("monthly"), 30);
    EXPECT_GT(monthly.totalFeedbacks, weekly.totalFeedbacks);
    QTest::mouseClick(chip("monthly"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return showsStats(monthly); })) << metricValues().join(QLatin1Char(' ')).toStdString();
    const DashboardStats allTime = statsOfRows(restaurant, QStringLiteral("allTime"), 0);
    QTest::mouseClick(chip("allTime"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return showsStats(allTime); })) << metricValues().join(QLatin1Char(' ')).toStdString();

    // The refresh button reads the selected period again.
    const size_t before = feedbackReads();
    QTest::mouseClick(page()->findChild<QPushButton *>(QStringLiteral("dashboardRefreshButton")), Qt::LeftButton);
    ASSERT_TRUE(waitUntil(
        [&] { return feedbackReads() > before && app->container().read(dashboardNotifierProvider).isData(); }));
    EXPECT_TRUE(showsStats(allTime));
}

TEST_F(DashboardPageTest, ResizingAndSwitchingTheLayoutSendNoRequest)
{
    ASSERT_TRUE(waitUntil([&] {
        return showsContent() && app->container().read(dashboardNotifierProvider).isData()
               && page()->ratingTrend()->state() == RatingTrendSection::State::points
               && page()->recentFeedbacks()->feedbacks().size() == 5;
    }));
    // A read of the test's own marks the point up to which every request sent so far has arrived.
    const auto repository = app->container().read(dashboardRepositoryProvider);
    const QString restaurant = activeRestaurant()->id();
    runTask(repository->getRecentFeedbacks(restaurant));
    const size_t before = feedbackReads();
    const auto themeRequests = [&] {
        return backend->requestLog(QStringLiteral("/functions/v1/dashboard-issue-theme")).size();
    };
    ASSERT_TRUE(waitUntil([&] { return themeRequests() > 0; }));
    const size_t themesBefore = themeRequests();
    for (const int width : {959, 1280, 700, 960, 1100, 420}) {
        resizeTo(width);
        EXPECT_EQ(page()->isWide(), width >= 960) << width;
        EXPECT_EQ(page()->findChild<QWidget *>(QStringLiteral("brandedAppBar")) != nullptr, width < 960) << width;
        EXPECT_EQ(page()->findChild<QWidget *>(QStringLiteral("dashboardTitle"))->isVisibleTo(page()), width >= 960);
    }
    runTask(repository->getRecentFeedbacks(restaurant));
    EXPECT_EQ(feedbackReads(), before + 1);
    EXPECT_EQ(themeRequests(), themesBefore);
    // The narrow layout's metric cards are compact and its feedback rows take two lines.
    for (OverviewCard *card : page()->overviewCards())
        EXPECT_TRUE(card->isCompact());
}

TEST_F(DashboardPageTest, TheIssueButtonAndTheNewestFeedbacksOpenTheFeed)
{
    const DashboardStats weekly = statsOfRows(activeRestaurant()->id(), QStringLiteral("weekly"), 7);
    ASSERT_TRUE(waitUntil([&] { return showsStats(weekly) && page()->recentFeedbacks()->feedbacks().size() == 5; }));
    BiggestIssueCard *card = page()->biggestIssueCard();
    ASSERT_TRUE(card->isShowingIssue());
    const ExpandedCategoryStat weakest = weekly.weakestCategories.first();
    auto *cta = card->findChild<QPushButton *>(QStringLiteral("biggestIssueCta"));
    ASSERT_NE(cta, nullptr);
    EXPECT_TRUE(cta->text().contains(QString::number(weakest.negativeSignalCount)));
    QTest::mouseClick(cta, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return engine().currentLocation().startsWith(QStringLiteral("/feedback")); }));
    EXPECT_EQ(engine().currentLocation(), QStringLiteral("/feedback?category=")
                                              + FeedbackCategoryX::id(weakest.category)
                                              + QStringLiteral("&polarity=issues&period=7d"));

    // Back on the dashboard, the newest feedback opens beside the feed's list on a wide window.
    engine().go(QStringLiteral("/"));
    ASSERT_TRUE(waitUntil([&] { return page() && page()->recentFeedbacks()->feedbacks().size() == 5; }));
    const QString newest = page()->recentFeedbacks()->feedbacks().first().id();
    auto rows = page()->recentFeedbacks()->findChildren<QWidget *>(QStringLiteral("recentFeedbackRow"));
    ASSERT_EQ(rows.size(), 5);
    QTest::mouseClick(rows.first(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return engine().currentLocation() == QStringLiteral("/feedback?id=") + newest; }));

    // Narrow: on a page of its own.
    engine().go(QStringLiteral("/"));
    resizeTo(700);
    ASSERT_TRUE(waitUntil([&] { return page() && page()->recentFeedbacks()->feedbacks().size() == 5; }));
    ASSERT_FALSE(page()->isWide());
    rows = page()->recentFeedbacks()->findChildren<QWidget *>(QStringLiteral("recentFeedbackRow"));
    ASSERT_EQ(rows.size(), 5);
    QTest::mouseClick(rows.first(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return engine().currentLocation() == QStringLiteral("/feedback/") + newest; }));
}

TEST_F(DashboardPageTest, ARestaurantSwitchShowsTheOtherRestaurantsDashboard)
{
    const QString first = activeRestaurant()->id();
    ASSERT_TRUE(waitUntil([&] { return showsStats(statsOfRows(first, QStringLiteral("weekly"), 7)); }));
    QString second;
    const auto restaurants = app->container().read(restaurantListProvider);
    for (const RestaurantModel &restaurant : restaurants.value()) {
        if (restaurant.id() != first)
            second = restaurant.id();
    }
    ASSERT_FALSE(second.isEmpty());
    const DashboardStats other = statsOfRows(second, QStringLiteral("weekly"), 7);
    ASSERT_NE(other.totalFeedbacks, statsOfRows(first, QStringLiteral("weekly"), 7).totalFeedbacks);
    runTask(app->container().readNotifier(selectedRestaurantIdProvider)->select(second));
    ASSERT_TRUE(waitUntil([&] { return activeRestaurant() && activeRestaurant()->id() == second; }));
    ASSERT_TRUE(waitUntil([&] { return showsStats(other); })) << metricValues().join(QLatin1Char(' ')).toStdString();
    ASSERT_TRUE(waitUntil([&] {
        const auto &recent = page()->recentFeedbacks()->feedbacks();
        return !recent.isEmpty() && recent.first().restaurantId() == second;
    }));
}

TEST_F(DashboardPageTest, ARestaurantWithoutFeedbackShowsZerosAndNoIssue)
{
    const Json owner =
        backend->serviceRest("GET", QStringLiteral("/rest/v1/restaurants?select=owner_id&limit=1")).json();
    const Json inserted =
        backend->insertRows(QStringLiteral("restaurants"),
                            Json::array({Json{{"name", "Empty Corner"}, {"owner_id", owner.at(0).at("owner_id")}}}));
    ASSERT_EQ(inserted.size(), 1u);
    const QString empty = QString::fromStdString(inserted.at(0).at("id").get<std::string>());
    app->container().invalidate(restaurantListProvider);
    ASSERT_TRUE(waitUntil([&] {
        const auto list = app->container().read(restaurantListProvider);
        return list.isData() && list.value().size() == 3;
    }));
    runTask(app->container().readNotifier(selectedRestaurantIdProvider)->select(empty));
    ASSERT_TRUE(waitUntil([&] { return activeRestaurant() && activeRestaurant()->id() == empty; }));
    ASSERT_TRUE(waitUntil([&] { return showsStats(DashboardStats::empty(QStringLiteral("weekly"))); }))
        << metricValues().join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(metricValues(), (QStringList{QStringLiteral("0"), QStringLiteral("0.0")}));
    EXPECT_FALSE(page()->biggestIssueCard()->isShowingIssue());
    ASSERT_TRUE(waitUntil([&] { return page()->ratingTrend()->state() == RatingTrendSection::State::empty; }));
    ASSERT_NE(page()->categoryCard()->emptyLabel(), nullptr);
    EXPECT_TRUE(page()->categoryCard()->emptyLabel()->isVisibleTo(page()));
    ASSERT_TRUE(waitUntil([&] { return page()->recentFeedbacks()->hasAnswer(); }));
    EXPECT_TRUE(page()->recentFeedbacks()->feedbacks().isEmpty());
    EXPECT_EQ(page()->recentFeedbacks()->findChild<QWidget *>(QStringLiteral("recentFeedbacksTitle")), nullptr);
}

// The full-page states, each with its way out.
class DashboardPageStateTest : public test_support::RoutedAppTest,
                               public ::testing::WithParamInterface<test_support::DashboardState> {
protected:
    test_support::AppContainer::Options containerOptions() override
    {
        return {.overrides = test_support::dashboardStateOverrides(GetParam())};
    }
    void SetUp() override
    {
        RoutedAppTest::SetUp();
        runTask(app->signIn(backend->demoEmail(), backend->demoPassword()));
        if (GetParam() == test_support::DashboardState::noRestaurant) {
            // The router leads an owner without a restaurant to the onboarding: the page on its own.
            own = std::make_unique<DashboardPage>(app->container(), engine());
            own->resize(1280, 800);
            own->show();
            return;
        }
        engine().go(QStringLiteral("/"));
        ASSERT_TRUE(waitUntil([&] { return dashboardIn(window) != nullptr; }));
    }
    void TearDown() override
    {
        own.reset();
        RoutedAppTest::TearDown();
    }
    DashboardPage *page() { return own ? own.get() : dashboardIn(window); }
    bool shows(const char *name)
    {
        auto *widget = page()->findChild<QWidget *>(QString::fromLatin1(name));
        return widget && widget->isVisibleTo(page());
    }

    std::unique_ptr<DashboardPage> own;
};

TEST_P(DashboardPageStateTest, ShowsTheStateAndItsWayOut)
{
    using test_support::DashboardState;
    struct Expected {
        const char *page;
        const char *title; // of the error view
    };
    const std::map<DashboardState, Expected> expected = {
        {DashboardState::restaurantLoading, {"dashboardRestaurantSpinner", nullptr}},
        {DashboardState::restaurantError, {"dashboardRestaurantError", "Could not load your restaurant"}},
        {DashboardState::noRestaurant, {"dashboardBlank", nullptr}},
        {DashboardState::statsLoading, {"dashboardStatsSpinner", nullptr}},
        {DashboardState::statsError, {"dashboardStatsError", "Could not load the dashboard"}},
    };
    const Expected want = expected.at(GetParam());
    ASSERT_TRUE(waitUntil([&] { return shows(want.page); })) << want.page;
    EXPECT_FALSE(shows("dashboardContent"));
    if (!want.title)
        return;
    QWidget *errorPage = page()->findChild<QWidget *>(QString::fromLatin1(want.page));
    QStringList texts;
    for (QLabel *label : errorPage->findChildren<QLabel *>())
        texts.append(label->text());
    EXPECT_TRUE(texts.contains(QString::fromLatin1(want.title))) << texts.join(QLatin1Char('|')).toStdString();
    QPushButton *retry = nullptr;
    for (QPushButton *button : errorPage->findChildren<QPushButton *>()) {
        if (button->text() == QLatin1String("Try Again"))
            retry = button;
    }
    ASSERT_NE(retry, nullptr);
    // The way out builds again: the restaurant list (read from the backend) and the restaurant, or the statistics.
    backend->clearRequestLog();
    const qsizetype entries = app->logEntries().size();
    QTest::mouseClick(retry, Qt::LeftButton);
    if (GetParam() == DashboardState::statsError) {
        EXPECT_TRUE(waitUntil([&] {
            return app->logEntries()
                .mid(entries)
                .join(QLatin1Char('\n'))
                .contains(QLatin1String("DashboardNotifier.refresh"));
        }));
    } else {
        EXPECT_TRUE(waitUntil([&] { return !backend->requestLog(QStringLiteral("/rest/v1/restaurants")).empty(); }));
    }
    EXPECT_TRUE(waitUntil([&] { return shows(want.page); }));
}

INSTANTIATE_TEST_SUITE_P(States, DashboardPageStateTest,
                         ::testing::Values(test_support::DashboardState::restaurantLoading,
                                           test_support::DashboardState::restaurantError,
                                           test_support::DashboardState::noRestaurant,
                                           test_support::DashboardState::statsLoading,
                                           test_support::DashboardState::statsError));

} // namespace
