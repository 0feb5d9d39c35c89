/*
 * Runs the dashboard page against a test backend and checks the figures, sections, layout,
 * navigation and error states it shows. Expected figures are computed from rows read directly from
 * the backend, while the page gets its own through the application's container, and the two must
 * meet on screen. Since answers arrive asynchronously, a test first waits for a settled state,
 * then notes a count or a log position, acts, and waits for the change. Three fixtures build on
 * the routed application: one for normal use, one that forces a full-page state, and one that can
 * hold the statistics back and speeds up retries.
 */
#include "features/dashboard/ui/pages/dashboard_page.h"

#include "features/authentication/domain/auth_notifier.h"
#include "features/dashboard/data/dashboard_repository.h"
#include "features/dashboard/domain/dashboard_category_view_mode_notifier.h"
#include "features/dashboard/domain/dashboard_notifier.h"
#include "features/dashboard/ui/widgets/biggest_issue_card.h"
#include "features/dashboard/ui/widgets/category_overview_card.h"
#include "features/dashboard/ui/widgets/overview_card.h"
#include "features/dashboard/ui/widgets/rating_trend_section.h"
#include "features/dashboard/ui/widgets/recent_feedbacks_section.h"
#include "features/feedback/domain/feedback_filters_notifier.h"
#include "features/restaurant/domain/restaurant_list_notifier.h"
#include "features/restaurant/domain/restaurant_notifier.h"
#include "features/restaurant/domain/selected_restaurant_id_notifier.h"
#include "platform/router/router_engine.h"
#include "platform/router/router_view.h"
#include "platform/time/instant.h"
#include "providers/data_providers.h"
#include "ui/design/colors.h"
#include "ui/design/design.h"
#include "ui/locale/locale_state.h"
#include "ui/widgets/message_toast.h"
#include "utils/number_format.h"

#include "features/dashboard/domain/dashboard_period_notifier.h"
#include "features/dashboard/domain/issue_theme_notifier.h"
#include "features/feedback/ui/feedback_category_localization.h"
#include "ui/locale/localization.h"
#include "ui/widgets/clamped_label.h"
#include "ui/widgets/wrap_anywhere_label.h"

#include "support/app/dashboard_states.h"
#include "support/app/routed_app_fixture.h"
#include "support/click.h"
#include "support/fast_scheduler.h"
#include "support/run_task.h"
#include "support/teardown_gate.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoroTimer>
#include <QFrame>
#include <QGridLayout>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QUrlQuery>

#include <functional>
#include <map>

using test_support::Json;
using test_support::runTask;
using test_support::waitUntil;

namespace {

// Null while the window holds no dashboard, for instance when the router shows another page.
DashboardPage *dashboardIn(QWidget &window) { return window.findChild<DashboardPage *>(); }

// The dashboard at "/" in the application's router, signed in as the demo owner (two restaurants with feedback
// over the past weeks).
class DashboardPageTest : public test_support::RoutedAppTest {
protected:
    // The order matters: the restaurant of the signed-in owner has to be known before the
    // dashboard is opened, and the page has to exist before a test uses page(). A failed ASSERT
    // here keeps the test body from running.
    void SetUp() override
    {
        RoutedAppTest::SetUp();
        runTask(app->signIn(backend->demoEmail(), backend->demoPassword()));
        ASSERT_TRUE(waitUntil([&] { return activeRestaurant().has_value(); }));
        engine().go(QStringLiteral("/"));
        ASSERT_TRUE(waitUntil([&] { return page() != nullptr; }));
    }

    // Looked up on each call because navigation can replace the page. A pointer kept from before a
    // go() may belong to a page that is gone.
    DashboardPage *page() { return dashboardIn(window); }
    // Empty while the restaurant loads, after an error, and when the loaded value holds no
    // restaurant, so callers can wait on has_value() alone.
    std::optional<RestaurantModel> activeRestaurant() const
    {
        const auto state = app->container().read(restaurantNotifierProvider);
        return state.isData() && state.value() ? state.value() : std::nullopt;
    }
    // The statistics of the restaurant's rows of the last `days` days (all with 0), read past the console.
    DashboardStats statsOfRows(const QString &restaurantId, DashboardPeriod period, int days) const
    {
        QString path =
            QStringLiteral("/rest/v1/feedbacks?select=*&order=created_at.asc,id.asc&restaurant_id=eq.") + restaurantId;
        // With 0 days the query has no lower bound and counts every row of the restaurant, which
        // is what the all-time period expects.
        if (days > 0) {
            // One day is 86'400'000'000 microseconds, so 7 days go back 604'800'000'000. The start
            // is taken from the clock at the time of the call, a moving window like the page's
            // own.
            const ZInstant start = ZInstant::nowUtc().addMicroseconds(-qint64(days) * 86'400'000'000);
            path += QStringLiteral("&created_at=gte.")
                    + QString::fromUtf8(QUrl::toPercentEncoding(start.toIso8601String()));
        }
        QList<FeedbackModel> feedbacks;
        // Each row goes through text to become a plain nlohmann::json, the type the model's parser
        // is given here.
        for (const Json &row : backend->serviceRest("GET", path).json())
            feedbacks.append(FeedbackModel::fromJson(nlohmann::json::parse(row.dump())));
        return DashboardStats::fromFeedbacks(feedbacks, period);
    }
    // Needs an existing page, since page() is dereferenced. isVisibleTo(page()) asks about the
    // widget's place inside the page, so content that exists but is hidden behind a spinner or an
    // error view counts as not shown.
    bool showsContent()
    {
        auto *content = page()->findChild<QWidget *>(QStringLiteral("dashboardContent"));
        return content && content->isVisibleTo(page());
    }
    // The texts in the order of the cards: first the number of feedbacks, then the average rating.
    QStringList metricValues()
    {
        QStringList values;
        for (OverviewCard *card : page()->overviewCards())
            values.append(card->valueText());
        return values;
    }
    // The period name of the first chip marked as selected, or an empty string when none is.
    QString selectedChip()
    {
        for (QPushButton *chip : page()->periodChips()) {
            if (chip->property("selected").toBool())
                return chip->property("period").toString();
        }
        return {};
    }
    // Finds a chip by its period property and not by its text, so it works in any language. An
    // unknown name gives null, which must not be clicked.
    QPushButton *chip(const char *period)
    {
        for (QPushButton *chip : page()->periodChips()) {
            if (chip->property("period").toString() == QLatin1String(period))
                return chip;
        }
        return nullptr;
    }
    // Compares the count, the average to one decimal and the selected chip, and nothing else. Two
    // restaurants with the same figures look alike to it, so a test that switches between them
    // must first make sure that their counts differ or check the active restaurant separately.
    bool showsStats(const DashboardStats &stats)
    {
        return showsContent()
               && metricValues()
                      == QStringList{QString::number(stats.totalFeedbacks), formatDecimal(stats.averageRating, 1)}
               && selectedChip() == dashboardPeriodName(stats.period);
    }
    // Counts only GET requests, so writes to the same path do not pass for a reload. Tests compare
    // two calls rather than rely on an absolute number.
    size_t feedbackReads() const
    {
        size_t reads = 0;
        for (const Json &entry : backend->requestLog(QStringLiteral("/rest/v1/feedbacks")))
            reads += entry["method"] == "GET" ? 1 : 0;
        return reads;
    }
    // A third restaurant of the demo owner, once the console lists it; its id (empty when it is not listed).
    QString addRestaurant(const char *name)
    {
        // Takes the owner of whichever restaurant comes back first. That is the demo owner as long
        // as nobody else has a restaurant in the backend.
        const Json owner =
            backend->serviceRest("GET", QStringLiteral("/rest/v1/restaurants?select=owner_id&limit=1")).json();
        const Json inserted =
            backend->insertRows(QStringLiteral("restaurants"),
                                Json::array({Json{{"name", name}, {"owner_id", owner.at(0).at("owner_id")}}}));
        if (inserted.size() != 1)
            return {};
        // The row was written past the application, so its restaurant list has to be told to read
        // again.
        app->container().invalidate(restaurantListProvider);
        const bool listed = waitUntil([&] {
            const auto list = app->container().read(restaurantListProvider);
            // Two restaurants of the demo owner and the new one make 3. A second call within one
            // test would bring 4, never match, and return an empty id.
            return list.isData() && list.value().rows.size() == 3;
        });
        return listed ? QString::fromStdString(inserted.at(0).at("id").get<std::string>()) : QString();
    }
    // Window and router view are both resized, then the pending events are processed, so that the
    // new layout is in place when the caller measures it.
    void resizeTo(int width)
    {
        window.resize(width, 800);
        view->resize(width, 800);
        QCoreApplication::processEvents();
    }
};

// Goes from 7 days to 30 days to no limit, each time waiting until the page shows figures computed
// independently from the same rows.
TEST_F(DashboardPageTest, ShowsTheStatisticsOfTheRowsAndFollowsThePeriodChips)
{
    const QString restaurant = activeRestaurant()->id();
    const DashboardStats weekly = statsOfRows(restaurant, DashboardPeriod::weekly, 7);
    // With no feedback in the week the comparison would be one of zeros and prove little.
    ASSERT_GT(weekly.totalFeedbacks, 0);
    ASSERT_TRUE(waitUntil([&] { return showsStats(weekly); })) << metricValues().join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(page()->isWide());
    EXPECT_TRUE(page()->findChild<QWidget *>(QStringLiteral("dashboardTitle"))->isVisibleTo(page()));
    const QWidget *bar = page()->findChild<QWidget *>(QStringLiteral("brandedAppBar"));
    // The app bar belongs to the narrow layout. A page that has been wide from the start may not
    // have made one, so a missing bar is as good as a hidden one.
    EXPECT_TRUE(!bar || !bar->isVisibleTo(page()));
    EXPECT_EQ(page()->categoryCard()->mode(), DashboardCategoryViewMode::expanded);
    ASSERT_TRUE(waitUntil([&] { return page()->ratingTrend()->state() == RatingTrendSection::State::points; }));
    ASSERT_TRUE(waitUntil([&] { return page()->recentFeedbacks()->feedbacks().size() == 5; }));

    const DashboardStats monthly = statsOfRows(restaurant, DashboardPeriod::monthly, 30);
    // The longer period must really hold more rows; otherwise the switch to it could not be seen
    // in the count.
    EXPECT_GT(monthly.totalFeedbacks, weekly.totalFeedbacks);
    test_support::click(chip("monthly"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return showsStats(monthly); })) << metricValues().join(QLatin1Char(' ')).toStdString();
    const DashboardStats allTime = statsOfRows(restaurant, DashboardPeriod::allTime, 0);
    test_support::click(chip("allTime"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return showsStats(allTime); })) << metricValues().join(QLatin1Char(' ')).toStdString();

    // The refresh button reads the selected period again.
    const size_t before = feedbackReads();
    test_support::click(page()->findChild<QPushButton *>(QStringLiteral("dashboardRefreshButton")), Qt::LeftButton);
    // Both conditions are needed: the state was already data before the click, so only a further
    // read shows that the refresh went out, and isData() then waits for its answer.
    ASSERT_TRUE(waitUntil(
        [&] { return feedbackReads() > before && app->container().read(dashboardNotifierProvider).isData(); }));
    EXPECT_TRUE(showsStats(allTime));
}

// What one owner chose on the dashboard and in the feed is not where the next owner starts: sign out on "Last 30
// days" with the categories listed directly and a rating filter, sign in as another owner.
TEST_F(DashboardPageTest, AnotherOwnerStartsFresh)
{
    test_support::click(chip("monthly"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return selectedChip() == "monthly"; }));
    // Mode and rating filter are set to values other than the defaults checked at the end. Left at
    // their defaults, they would pass the test without being reset.
    app->container().readNotifier(dashboardCategoryViewModeProvider)->setState(DashboardCategoryViewMode::direct);
    app->container().readNotifier(feedbackFiltersNotifierProvider)->setRating(FeedbackRatingScope::fourStars);

    const QString other = backend->createUser(QStringLiteral("second@example.test"), QStringLiteral("second-pass"));
    ASSERT_FALSE(other.isEmpty());
    // The second owner needs a restaurant, because the router leads an owner without one to the
    // onboarding and not to the dashboard.
    ASSERT_EQ(backend
                  ->insertRows(QStringLiteral("restaurants"),
                               Json::array({Json{{"owner_id", other.toStdString()}, {"name", "Second"}}}))
                  .size(),
              1u);
    // Signing out and in happens within the same container, so the choices have to be reset by the
    // change of owner and not by a restart of the application.
    const auto auth = app->container().readNotifier(authNotifierProvider);
    runTask(auth->signOut());
    ASSERT_TRUE(waitUntil([&] { return engine().currentLocation() == "/login"; }));
    runTask(auth->signIn(QStringLiteral("second@example.test"), QStringLiteral("second-pass")));
    // The name tells the new owner's restaurant from the previous one, which might otherwise
    // satisfy a mere check for an active restaurant.
    ASSERT_TRUE(waitUntil([&] { return activeRestaurant() && activeRestaurant()->name() == "Second"; }));
    engine().go(QStringLiteral("/"));
    ASSERT_TRUE(waitUntil([&] { return page() != nullptr && showsContent(); }));
    // The defaults: last week, expanded categories and, below, a filter state equal to a newly
    // made one.
    EXPECT_EQ(selectedChip(), "weekly");
    EXPECT_EQ(page()->categoryCard()->mode(), DashboardCategoryViewMode::expanded);
    EXPECT_EQ(app->container().read(feedbackFiltersNotifierProvider), FeedbackFiltersState{});
}

// Rows the console cannot read beside readable ones: the figures count the readable ones and the page says how many
// were left out; an analysis member of another type leaves its feedback in.
TEST_F(DashboardPageTest, RowsThatCannotBeReadAreLeftOutOfTheFiguresAndCounted)
{
    ASSERT_TRUE(waitUntil([&] { return showsContent(); }));
    const std::string restaurant = activeRestaurant()->id().toStdString();
    // One hour is 3'600'000'000 microseconds. Times relative to now keep the rows inside the
    // weekly period whenever the test runs.
    const auto hoursAgo = [](int hours) {
        return ZInstant::nowUtc().addMicroseconds(-qint64(hours) * 3'600'000'000).toIso8601String().toStdString();
    };
    const auto row = [&](const char *id, Json rating, const std::string &createdAt, Json analysis) {
        return Json{{"id", id},
                    {"restaurant_id", restaurant},
                    {"table_id", nullptr},
                    {"rating", rating},
                    {"comment", id},
                    {"tags", Json::array()},
                    {"negative_tags", Json::array()},
                    {"ai_analysis", analysis},
                    {"created_at", createdAt}};
    };
    // Members of the wrong type inside an analysis: a number as polarity, text as confidence, an
    // object as evidence. The feedback around them still has to count.
    const Json odd = {
        {"food", {{"mentioned", true}, {"polarity", 1}, {"confidence", "NaN"}, {"evidence", Json::object()}}}};
    // Rows a and b are kept despite their odd analyses, which gives 2 feedbacks and (4 + 2) / 2 =
    // 3.0. Row c has the year 0000 and row d its rating as text, so these two are left out and
    // counted as skipped.
    const Json rows = Json::array({row("a", 4, hoursAgo(1), {{"summary", 5}}),
                                   row("b", 2, hoursAgo(2), {{"summary", "ok"}, {"categories", odd}}),
                                   row("c", 5, "0000-06-15T00:00:00Z", nullptr), row("d", "4", hoursAgo(3), nullptr)});
    // The injected answer serves the GET requests on this path without regard to the query, so the
    // figures, the trend and the newest feedbacks work from the same four rows.
    backend->inject({.path = QStringLiteral("/rest/v1/feedbacks"),
                     .method = QStringLiteral("GET"),
                     .status = 200,
                     .body = QByteArray::fromStdString(rows.dump())});
    test_support::click(page()->findChild<QPushButton *>(QStringLiteral("dashboardRefreshButton")), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] {
        return metricValues() == QStringList{QStringLiteral("2"), QStringLiteral("3.0")};
    })) << metricValues().join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(showsContent());
    // The newest feedbacks come from a read of their own and can arrive later than the figures, so
    // the notices are collected only after both.
    ASSERT_TRUE(waitUntil([&] { return page()->recentFeedbacks()->feedbacks().size() == 2; }));
    QStringList notices;
    // findChildren also returns hidden labels; only those visible within the page are part of what
    // the owner reads.
    for (QLabel *label : page()->findChildren<QLabel *>(QStringLiteral("skippedRowsNotice"))) {
        if (label->isVisibleTo(page()))
            notices << label->text();
    }
    // One under the figures, one under the newest feedbacks.
    EXPECT_EQ(notices, (QStringList{QStringLiteral("Entries that could not be shown: 2"),
                                    QStringLiteral("Entries that could not be shown: 2")}));
    EXPECT_TRUE(waitUntil([&] { return page()->ratingTrend()->state() == RatingTrendSection::State::points; }));
}

TEST_F(DashboardPageTest, ResizingAndSwitchingTheLayoutSendNoRequest)
{
    // The figures, the trend and the newest feedbacks must all have arrived, or a late first
    // answer would be mistaken for a request caused by resizing.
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
    // The theme request follows the statistics by its own path, so at least one has to be in the
    // log before the count is noted.
    ASSERT_TRUE(waitUntil([&] { return themeRequests() > 0; }));
    const size_t themesBefore = themeRequests();
    // The narrow layout's app bar is made once and then only shown or hidden.
    QPointer<QWidget> firstBar;
    // 959 and 960 lie on either side of the limit, and the order crosses it several times: narrow,
    // wide, narrow, wide, wide, narrow. The last width is narrow because the compact cards are
    // checked after the loop.
    for (const int width : {959, 1280, 700, 960, 1100, 420}) {
        resizeTo(width);
        EXPECT_EQ(page()->isWide(), width >= 960) << width;
        const QList<QWidget *> bars = page()->findChildren<QWidget *>(QStringLiteral("brandedAppBar"));
        // Exactly one bar at each width, also in the wide layout, where it stays as a hidden
        // child.
        ASSERT_EQ(bars.size(), 1) << width;
        if (!firstBar)
            firstBar = bars.first();
        EXPECT_EQ(bars.first(), firstBar.data()) << width;
        EXPECT_EQ(bars.first()->isVisibleTo(page()), width < 960) << width;
        EXPECT_EQ(page()->findChild<QWidget *>(QStringLiteral("dashboardTitle"))->isVisibleTo(page()), width >= 960);
    }
    // The same marker read as before the loop. Had a resize sent a read, it would have arrived by
    // now, so the count may differ by this one request and no more.
    runTask(repository->getRecentFeedbacks(restaurant));
    EXPECT_EQ(feedbackReads(), before + 1);
    EXPECT_EQ(themeRequests(), themesBefore);
    // The narrow layout's metric cards are compact and its feedback rows take two lines.
    for (OverviewCard *card : page()->overviewCards())
        EXPECT_TRUE(card->isCompact());
}

// Follows each way from the dashboard into the feed and checks the address the router ends at,
// since that address carries the category, period or feedback to open.
TEST_F(DashboardPageTest, TheIssueButtonAndTheNewestFeedbacksOpenTheFeed)
{
    const DashboardStats weekly = statsOfRows(activeRestaurant()->id(), DashboardPeriod::weekly, 7);
    // Waiting for the five newest feedbacks too keeps the rows from still changing while the test
    // clicks.
    ASSERT_TRUE(waitUntil([&] { return showsStats(weekly) && page()->recentFeedbacks()->feedbacks().size() == 5; }));
    BiggestIssueCard *card = page()->biggestIssueCard();
    ASSERT_TRUE(card->isShowingIssue());
    // The category the card is expected to show, taken from statistics computed apart from the
    // page.
    const ExpandedCategoryStat weakest = weekly.weakestCategories.first();
    auto *cta = card->findChild<QPushButton *>(QStringLiteral("biggestIssueCta"));
    ASSERT_NE(cta, nullptr);
    // Only the number is looked for, not the whole sentence around it.
    EXPECT_TRUE(cta->text().contains(QString::number(weakest.negativeSignalCount)));
    test_support::click(cta, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return engine().currentLocation().startsWith(QStringLiteral("/feedback")); }));
    // The link carries the dashboard's context along: the weakest category, problems only, and 7d
    // for the weekly period that is selected.
    EXPECT_EQ(engine().currentLocation(), QStringLiteral("/feedback?category=")
                                              + FeedbackCategoryX::id(weakest.category)
                                              + QStringLiteral("&polarity=issues&period=7d"));

    // Back on the dashboard, the newest feedback opens beside the feed's list on a wide window.
    engine().go(QStringLiteral("/"));
    // The page was left and opened again, so page() may be null at first and the section starts
    // without its feedbacks.
    ASSERT_TRUE(waitUntil([&] { return page() && page()->recentFeedbacks()->feedbacks().size() == 5; }));
    const QString newest = page()->recentFeedbacks()->feedbacks().first().id();
    auto rows = page()->recentFeedbacks()->findChildren<QWidget *>(QStringLiteral("recentFeedbackRow"));
    ASSERT_EQ(rows.size(), 5);
    test_support::click(rows.first(), Qt::LeftButton);
    // In the wide layout the feedback is named in the query of the list's address; in the narrow
    // one below it becomes part of the path.
    ASSERT_TRUE(waitUntil([&] { return engine().currentLocation() == QStringLiteral("/feedback?id=") + newest; }));

    // Narrow: on a page of its own.
    engine().go(QStringLiteral("/"));
    // The resize comes before the wait, so that the rows clicked below already belong to the
    // narrow layout.
    resizeTo(700);
    ASSERT_TRUE(waitUntil([&] { return page() && page()->recentFeedbacks()->feedbacks().size() == 5; }));
    ASSERT_FALSE(page()->isWide());
    // Searched again because the earlier list points at rows of the page that was left.
    rows = page()->recentFeedbacks()->findChildren<QWidget *>(QStringLiteral("recentFeedbackRow"));
    ASSERT_EQ(rows.size(), 5);
    test_support::click(rows.first(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return engine().currentLocation() == QStringLiteral("/feedback/") + newest; }));
}

// A language or theme switch while the dashboard is open retexts and retints the issue card and the newest
// feedbacks on the widgets that show them: nothing of either is built anew.
TEST_F(DashboardPageTest, TheIssueCardAndTheNewestFeedbacksFollowSwitchesOnTheSameWidgets)
{
    // Restores the state in a destructor, so it also happens when an ASSERT leaves the test early.
    // Locale, style sheet and palette belong to the whole process and would colour or translate
    // the tests that follow.
    struct PlainAgain {
        ~PlainAgain()
        {
            ZLocaleState::instance().setLocale(ZLocalization::defaultLocale());
            qApp->setStyleSheet(QString());
            // Without a known platform palette a default QPalette takes its place.
            QApplication::setPalette(ZDesign::platformPalette().value_or(QPalette()));
        }
    } plainAgain;
    const auto design = app->container().read(designProvider);
    // Begins with the light theme whatever was set before, so that the later step to dark is a
    // real change.
    design->apply(*qApp, ZBrightness::light);
    // Once the issue's theme has come (its arrival builds the card anew, as new data does).
    ASSERT_TRUE(waitUntil([&] {
        return page()->recentFeedbacks()->feedbacks().size() == 5 && page()->biggestIssueCard()->isShowingIssue()
               && page()->biggestIssueCard()->findChild<QWidget *>(QStringLiteral("biggestIssueHeadline"));
    }));
    BiggestIssueCard *card = page()->biggestIssueCard();
    // A QPointer becomes null when its widget is deleted, which is how the test notices that a
    // widget was replaced instead of updated.
    QList<QPointer<QWidget>> kept;
    for (QWidget *row : page()->recentFeedbacks()->findChildren<QWidget *>(QStringLiteral("recentFeedbackRow")))
        kept.append(row);
    for (QWidget *quote : card->findChildren<QWidget *>(QStringLiteral("biggestIssueQuote")))
        kept.append(quote);
    QPointer<QPushButton> cta = card->findChild<QPushButton *>(QStringLiteral("biggestIssueCta"));
    QPointer<ZClampedLabel> title =
        page()->recentFeedbacks()->findChild<ZClampedLabel *>(QStringLiteral("recentFeedbacksTitle"));
    // Five feedback rows and the card's quotes. If a search had found nothing, the loop over the
    // kept widgets would have nothing to check.
    ASSERT_EQ(kept.size(), 5 + card->findChildren<QWidget *>(QStringLiteral("biggestIssueQuote")).size());
    ASSERT_TRUE(cta);
    ASSERT_TRUE(title);
    // Kept to compare with after the switch; the test asks only that the text changes, not for the
    // German wording.
    const QString englishCta = cta->text();
    const QString englishTitle = title->fullText();

    ZLocaleState::instance().setLocale(ZLocalization::localeForLanguageCode(QStringLiteral("de")));
    design->apply(*qApp, ZBrightness::dark);
    // Lets the page handle what the two switches have posted before the widgets are looked at.
    QCoreApplication::processEvents();
    for (const QPointer<QWidget> &widget : kept)
        EXPECT_TRUE(widget) << "a widget was built anew";
    ASSERT_TRUE(cta);
    ASSERT_TRUE(title);
    EXPECT_NE(cta->text(), englishCta);
    EXPECT_NE(title->fullText(), englishTitle);
    // The quotes' outline: the border colour in the dark theme (the tile's own colour in the light one).
    for (QWidget *quote : card->findChildren<QWidget *>(QStringLiteral("biggestIssueQuote")))
        EXPECT_EQ(quote->grab().toImage().pixelColor(quote->width() / 2, 0).name(),
                  ZColors::border(ZBrightness::dark).name());
}

// New answers (a refresh by F5 after a new feedback, a period switch and back) change the cards and rows in place:
// the rows of the feedbacks and categories that stay, the issue card's quotes and button are the same widgets, the
// page stays where the owner scrolled it and the focused button keeps the focus.
TEST_F(DashboardPageTest, NewAnswersKeepTheWidgetsTheScrollPositionAndTheFocus)
{
    // Fetched once and used to the end, since this test never leaves the page.
    BiggestIssueCard *card = page()->biggestIssueCard();
    // True once nothing more is expected to change: five newest feedbacks, an issue headline
    // without its spinner, loaded statistics and a trend that is no longer waiting.
    const auto settled = [&] {
        QCoreApplication::processEvents();
        // Widgets given to deleteLater are really deleted here. Otherwise a replaced widget could
        // still be alive when its QPointer is checked and would seem to have been kept.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return page()->recentFeedbacks()->feedbacks().size() == 5 && card->isShowingIssue()
               && card->findChild<QWidget *>(QStringLiteral("biggestIssueHeadline"))
               && !card->findChild<QWidget *>(QStringLiteral("biggestIssueSpinner"))
               && app->container().read(dashboardNotifierProvider).isData()
               && page()->ratingTrend()->state() != RatingTrendSection::State::waiting;
    };
    ASSERT_TRUE(waitUntil(settled));
    window.activateWindow();
    // A widget has the focus only in the active window, and the checks below depend on hasFocus().
    QApplication::setActiveWindow(&window);
    auto *cta = card->findChild<QPushButton *>(QStringLiteral("biggestIssueCta"));
    ASSERT_NE(cta, nullptr);
    cta->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(cta->hasFocus());
    auto *scroll = page()->findChild<QScrollArea *>(QStringLiteral("dashboardScroll"));
    // The scroll bar limits a value to its range, so there has to be more than 100 to scroll
    // before position 100 means anything.
    ASSERT_TRUE(waitUntil([&] { return scroll->verticalScrollBar()->maximum() > 100; }));
    scroll->verticalScrollBar()->setValue(100);

    // Indexed by feedback id and not by position, because a new feedback moves the others down and
    // pushes one out of the five.
    std::map<QString, QPointer<QWidget>> rows;
    for (QWidget *row : page()->recentFeedbacks()->findChildren<QWidget *>(QStringLiteral("recentFeedbackRow")))
        rows[row->property("feedbackId").toString()] = row;
    QList<QPointer<QWidget>> kept;
    for (QWidget *quote : card->findChildren<QWidget *>(QStringLiteral("biggestIssueQuote")))
        kept.append(quote);
    // At least one quote is needed, or the loop over kept would say nothing about the quotes.
    ASSERT_FALSE(kept.isEmpty());
    for (QWidget *row : page()->categoryCard()->rows())
        kept.append(row);
    kept.append(cta);

    const std::string restaurant = activeRestaurant()->id().toStdString();
    // Both changes end on the weekly period with the same categories and issue, so the kept
    // widgets have a place in the result and no reason to be replaced.
    const struct {
        const char *change;
        std::function<void()> make;
    } changes[] = {
        {"a new feedback and F5",
         [&] {
             backend->insertRows(QStringLiteral("feedbacks"),
                                 Json::array({Json{{"restaurant_id", restaurant}, {"rating", 5}}}));
             // The key goes to the focused button, so the page has to react to F5 from within one
             // of its children.
             QTest::keyClick(cta, Qt::Key_F5);
         }},
        {"a period switch and back",
         [&] {
             test_support::click(chip("monthly"), Qt::LeftButton);
             // The monthly view must have settled before the way back; two clicks in a row might
             // never show the monthly data. This ASSERT leaves only the lambda, not the test.
             ASSERT_TRUE(waitUntil([&] { return selectedChip() == QLatin1String("monthly") && settled(); }));
             test_support::click(chip("weekly"), Qt::LeftButton);
         }},
    };
    for (const auto &c : changes) {
        SCOPED_TRACE(c.change);
        // Noted before the change is made, so that the read it causes is certain to be counted.
        const size_t reads = feedbackReads();
        c.make();
        // What has the focus while the answer comes.
        const QPointer<QWidget> focused = QApplication::focusWidget();
        ASSERT_TRUE(focused);
        ASSERT_TRUE(waitUntil([&] { return feedbackReads() > reads; }));
        // Checked only after the answer has been worked in; before that, the old widgets would
        // still be there in any case.
        ASSERT_TRUE(waitUntil([&] { return selectedChip() == QLatin1String("weekly") && settled(); }));
        for (const QPointer<QWidget> &widget : kept)
            EXPECT_TRUE(widget) << "a widget was made anew";
        for (QWidget *row : page()->recentFeedbacks()->findChildren<QWidget *>(QStringLiteral("recentFeedbackRow"))) {
            const auto before = rows.find(row->property("feedbackId").toString());
            // A feedback that was not among the first five has no entry here and may well have a
            // new widget.
            if (before != rows.end()) {
                EXPECT_EQ(before->second.data(), row) << "a row was made anew";
            }
        }
        // A rebuilt page or a content height that collapsed for a moment would have moved the
        // scroll bar away from 100.
        EXPECT_EQ(scroll->verticalScrollBar()->value(), 100);
        EXPECT_TRUE(focused && focused->hasFocus());
    }
}

TEST_F(DashboardPageTest, ARestaurantSwitchShowsTheOtherRestaurantsDashboard)
{
    const QString first = activeRestaurant()->id();
    ASSERT_TRUE(waitUntil([&] { return showsStats(statsOfRows(first, DashboardPeriod::weekly, 7)); }));
    QString second;
    const auto restaurants = app->container().read(restaurantListProvider);
    for (const RestaurantModel &restaurant : restaurants.value().rows) {
        if (restaurant.id() != first)
            second = restaurant.id();
    }
    ASSERT_FALSE(second.isEmpty());
    const DashboardStats other = statsOfRows(second, DashboardPeriod::weekly, 7);
    // showsStats() goes by count, average and period, so with equal counts the figures of the
    // first restaurant could pass for those of the second.
    ASSERT_NE(other.totalFeedbacks, statsOfRows(first, DashboardPeriod::weekly, 7).totalFeedbacks);
    runTask(app->container().readNotifier(selectedRestaurantIdProvider)->select(second));
    ASSERT_TRUE(waitUntil([&] { return activeRestaurant() && activeRestaurant()->id() == second; }));
    ASSERT_TRUE(waitUntil([&] { return showsStats(other); })) << metricValues().join(QLatin1Char(' ')).toStdString();
    // The newest feedbacks have a read of their own. The restaurant id of the first one shows that
    // the section has followed the switch as well, not only the figures.
    ASSERT_TRUE(waitUntil([&] {
        const auto &recent = page()->recentFeedbacks()->feedbacks();
        return !recent.isEmpty() && recent.first().restaurantId() == second;
    }));
}

TEST_F(DashboardPageTest, ARestaurantWithoutFeedbackShowsZerosAndNoIssue)
{
    const QString empty = addRestaurant("Empty Corner");
    ASSERT_FALSE(empty.isEmpty());
    runTask(app->container().readNotifier(selectedRestaurantIdProvider)->select(empty));
    ASSERT_TRUE(waitUntil([&] { return activeRestaurant() && activeRestaurant()->id() == empty; }));
    // The empty weekly statistics stand for a count of "0", an average of "0.0" and the weekly
    // chip, with the content in place of the spinner.
    ASSERT_TRUE(waitUntil([&] { return showsStats(DashboardStats::empty(DashboardPeriod::weekly)); }))
        << metricValues().join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(metricValues(), (QStringList{QStringLiteral("0"), QStringLiteral("0.0")}));
    EXPECT_FALSE(page()->biggestIssueCard()->isShowingIssue());
    // The state empty is an answer; it is not the same as waiting, which the section shows before
    // one has come.
    ASSERT_TRUE(waitUntil([&] { return page()->ratingTrend()->state() == RatingTrendSection::State::empty; }));
    ASSERT_NE(page()->categoryCard()->emptyLabel(), nullptr);
    EXPECT_TRUE(page()->categoryCard()->emptyLabel()->isVisibleTo(page()));
    // An empty list alone would also fit a read still under way, so the test waits for the answer
    // before it asks for no feedbacks.
    ASSERT_TRUE(waitUntil([&] { return page()->recentFeedbacks()->hasAnswer(); }));
    EXPECT_TRUE(page()->recentFeedbacks()->feedbacks().isEmpty());
    // Without feedback the section has no heading at all, not merely a hidden one.
    EXPECT_EQ(page()->recentFeedbacks()->findChild<QWidget *>(QStringLiteral("recentFeedbacksTitle")), nullptr);
}

// Two restaurants without feedback in the period have equal statistics: the second one's still take the spinner's
// place.
TEST_F(DashboardPageTest, ASwitchBetweenTwoRestaurantsWithoutFeedbackShowsTheSecondOnesZeros)
{
    const Json owner =
        backend->serviceRest("GET", QStringLiteral("/rest/v1/restaurants?select=owner_id&limit=1")).json();
    // Both are inserted at once, so switching from the first to the second needs no further change
    // of the list.
    const Json inserted =
        backend->insertRows(QStringLiteral("restaurants"),
                            Json::array({Json{{"name", "Empty Corner"}, {"owner_id", owner.at(0).at("owner_id")}},
                                         Json{{"name", "Quiet Place"}, {"owner_id", owner.at(0).at("owner_id")}}}));
    ASSERT_EQ(inserted.size(), 2u);
    app->container().invalidate(restaurantListProvider);
    ASSERT_TRUE(waitUntil([&] {
        const auto list = app->container().read(restaurantListProvider);
        // The two restaurants the demo owner had and the two new ones.
        return list.isData() && list.value().rows.size() == 4;
    }));
    // The second round is the one that counts: the statistics equal those already shown, so a page
    // that reacted only to different values would stay on its spinner.
    for (const Json &row : inserted) {
        const QString empty = QString::fromStdString(row.at("id").get<std::string>());
        SCOPED_TRACE(empty.toStdString());
        runTask(app->container().readNotifier(selectedRestaurantIdProvider)->select(empty));
        ASSERT_TRUE(waitUntil([&] { return activeRestaurant() && activeRestaurant()->id() == empty; }));
        ASSERT_TRUE(waitUntil([&] { return showsStats(DashboardStats::empty(DashboardPeriod::weekly)); }))
            << metricValues().join(QLatin1Char(' ')).toStdString();
        ASSERT_TRUE(waitUntil([&] { return page()->recentFeedbacks()->hasAnswer(); }));
    }
    // A restaurant made now becomes the active one at once.
    const RestaurantModel made =
        runTask(app->container().readNotifier(restaurantNotifierProvider)->create(QStringLiteral("New Place")));
    ASSERT_TRUE(waitUntil([&] { return activeRestaurant() && activeRestaurant()->id() == made.id(); }));
    ASSERT_TRUE(waitUntil([&] { return showsStats(DashboardStats::empty(DashboardPeriod::weekly)); }))
        << metricValues().join(QLatin1Char(' ')).toStdString();
    // The spinner stays a child of the page after loading, so the test asks whether it is hidden,
    // not whether it is gone.
    auto *spinner = page()->findChild<QWidget *>(QStringLiteral("dashboardStatsSpinner"));
    ASSERT_NE(spinner, nullptr);
    EXPECT_FALSE(spinner->isVisibleTo(page()));
}

// The full-page states, each with its way out.
class DashboardPageStateTest : public test_support::RoutedAppTest,
                               public ::testing::WithParamInterface<test_support::DashboardState> {
protected:
    // The state is forced by overrides in the container before the application starts, so the page
    // meets it from its first build on.
    test_support::AppContainer::Options containerOptions() override
    {
        return {.overrides = test_support::dashboardStateOverrides(GetParam())};
    }
    // Signs in as usual, but does not wait for an active restaurant: in several of these states
    // there never is one.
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
    // The separate page was built on the container and the router engine, so it is destroyed
    // before the base fixture's teardown.
    void TearDown() override
    {
        own.reset();
        RoutedAppTest::TearDown();
    }
    // The separate page where there is one, else the page in the router's window.
    DashboardPage *page() { return own ? own.get() : dashboardIn(window); }
    // False both for a widget that does not exist and for one that is hidden. Since page() is
    // dereferenced, a page has to be there.
    bool shows(const char *name)
    {
        auto *widget = page()->findChild<QWidget *>(QString::fromLatin1(name));
        return widget && widget->isVisibleTo(page());
    }

    // Set only for the state without a restaurant; null in the others.
    std::unique_ptr<DashboardPage> own;
};

TEST_P(DashboardPageStateTest, ShowsTheStateAndItsWayOut)
{
    using test_support::DashboardState;
    // What a state is expected to show: the object name of its view and, for the two error views,
    // the title in it.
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
    // at() throws for a state without an entry, so a state added to the instantiation below has to
    // be added to the map as well.
    const Expected want = expected.at(GetParam());
    ASSERT_TRUE(waitUntil([&] { return shows(want.page); })) << want.page;
    EXPECT_FALSE(shows("dashboardContent"));
    // Only the error views have a title and a button to try again; for the spinners and the blank
    // page the test ends here.
    if (!want.title)
        return;
    QWidget *errorPage = page()->findChild<QWidget *>(QString::fromLatin1(want.page));
    QStringList texts;
    // The texts of all labels are collected, so the title is found by its words and a failure
    // prints what was there instead.
    for (QLabel *label : errorPage->findChildren<QLabel *>())
        texts.append(label->text());
    EXPECT_TRUE(texts.contains(QString::fromLatin1(want.title))) << texts.join(QLatin1Char('|')).toStdString();
    QPushButton *retry = nullptr;
    for (QPushButton *button : errorPage->findChildren<QPushButton *>()) {
        // The button is found by its English text and therefore depends on the default locale.
        if (button->text() == QLatin1String("Try Again"))
            retry = button;
    }
    ASSERT_NE(retry, nullptr);
    // The way out builds again: the restaurant list (read from the backend) and the restaurant, or the statistics.
    backend->clearRequestLog();
    // The length of the log before the click, so that only entries written after it are searched.
    const qsizetype entries = app->logEntries().size();
    test_support::click(retry, Qt::LeftButton);
    // The statistics' way out is recognised by the refresh entry in the log, the restaurant's by a
    // new request for the list at the backend.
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
    // The overrides still hold, so the new attempt ends in the same view again.
    EXPECT_TRUE(waitUntil([&] { return shows(want.page); }));
}

// Runs the test once for each state, with a fresh fixture and container every time.
INSTANTIATE_TEST_SUITE_P(States, DashboardPageStateTest,
                         ::testing::Values(test_support::DashboardState::restaurantLoading,
                                           test_support::DashboardState::restaurantError,
                                           test_support::DashboardState::noRestaurant,
                                           test_support::DashboardState::statsLoading,
                                           test_support::DashboardState::statsError));

const QString kThemeFunction = QStringLiteral("/functions/v1/dashboard-issue-theme");

// The real statistics, except that while `held` is set a build waits (watching what the real one watches) until the
// test lets it go and invalidates the statistics.
class HeldStats : public DashboardNotifier {
public:
    // The flag is shared with the test, so that notifiers made at different times obey the same
    // switch.
    explicit HeldStats(std::shared_ptr<bool> held) : _held(std::move(held)) {}

    QCoro::Task<DashboardStats> build() override
    {
        // Read once at the start of a build. Clearing the flag does not wake a build that already
        // waits; the test has to invalidate the provider to start another.
        if (*_held) {
            // The real build's dependencies are watched here too, so that a change of period or
            // restaurant starts a new build even while the statistics are held.
            ref().watch(dashboardPeriodProvider);
            ref().watch(restaurantNotifierProvider);
            // Let go only by the invalidation that starts the next build; this one ends with the test.
            co_await test_support::untilTeardown();
            // Needed to complete the coroutine at teardown; no test looks at this value.
            co_return DashboardStats::empty(DashboardPeriod::weekly);
        }
        QCoro::Task<DashboardStats> building = DashboardNotifier::build();
        co_return co_await std::move(building);
    }

private:
    std::shared_ptr<bool> _held;
};

// The dashboard with the container's automatic retries a hundred times sooner and statistics the test can hold.
class DashboardPageFlowTest : public DashboardPageTest {
protected:
    // Extends the normal fixture in two ways: a scheduler that lets the retries run within the
    // time of a test, and the holdable statistics in place of the real ones.
    test_support::AppContainer::Options containerOptions() override
    {
        test_support::AppContainer::Options options;
        options.scheduler = std::make_shared<test_support::FastScheduler>();
        // The lambda copies the shared pointer, so each notifier it makes sees the flag the test
        // flips.
        options.overrides.push_back(
            dashboardNotifierProvider.overrideWith([held = held] { return std::make_shared<HeldStats>(held); }));
        return options;
    }
    // Injected delays and failures are removed first, so that they no longer apply while the base
    // fixture shuts down.
    void TearDown() override
    {
        backend->clearInjections();
        DashboardPageTest::TearDown();
    }

    // The theme requests sent for `restaurantId`.
    size_t themeRequestsOf(const QString &restaurantId) const
    {
        // The restaurant stands only in the request's body, which the log keeps as text. Each body
        // is parsed, and the comparison adds 1 for a match and 0 otherwise.
        size_t count = 0;
        for (const Json &entry : backend->requestLog(kThemeFunction))
            count += Json::parse(entry["body"].get<std::string>())["restaurantId"] == restaurantId.toStdString();
        return count;
    }
    // False for a missing widget as well as for a hidden one.
    bool shows(const char *name)
    {
        auto *widget = page()->findChild<QWidget *>(QString::fromLatin1(name));
        return widget && widget->isVisibleTo(page());
    }
    // The weekly statistics of the active restaurant on screen, with the issue card watching its theme.
    IssueThemeRequest showWeeklyWithTheme()
    {
        const DashboardStats weekly = statsOfRows(activeRestaurant()->id(), DashboardPeriod::weekly, 7);
        // EXPECT is used because an ASSERT cannot leave a function that returns a value. After a
        // timeout the caller gets an empty request, or whichever one is watched by then, and the
        // test is already marked as failed.
        EXPECT_TRUE(waitUntil([&] { return showsStats(weekly) && page()->biggestIssueCard()->watchedRequest(); }));
        return page()->biggestIssueCard()->watchedRequest().value_or(IssueThemeRequest{});
    }
    // The first listed restaurant that is not the active one, or an empty id when there is none.
    QString otherRestaurant() const
    {
        const auto restaurants = app->container().read(restaurantListProvider);
        for (const RestaurantModel &restaurant : restaurants.value().rows) {
            if (restaurant.id() != activeRestaurant()->id())
                return restaurant.id();
        }
        return {};
    }

    // Starts as false, so that signing in and opening the first page work with the real
    // statistics.
    std::shared_ptr<bool> held = std::make_shared<bool>(false);
};

// A page built while the statistics load shows its spinner first and makes its content (header, cards,
// sections) only after that frame, while they still load; a page built over statistics already read shows them
// from its first frame.
TEST_F(DashboardPageFlowTest, TheContentIsMadeOnceTheSpinnerIsOutOrAtOnceForStatisticsAlreadyRead)
{
    const DashboardStats weekly = statsOfRows(activeRestaurant()->id(), DashboardPeriod::weekly, 7);
    ASSERT_TRUE(waitUntil([&] { return showsStats(weekly); }));
    // Takes the page as an argument because this test builds further pages beside the one in the
    // window.
    const auto figures = [](DashboardPage *shown) {
        QStringList values;
        for (OverviewCard *card : shown->overviewCards())
            values.append(card->valueText());
        return values;
    };
    const QStringList expected{QString::number(weekly.totalFeedbacks), formatDecimal(weekly.averageRating, 1)};

    *held = true;
    // The flag is set first, then the statistics are invalidated: in the other order the new build
    // could pass the check before it is held.
    app->container().invalidate(dashboardNotifierProvider);
    ASSERT_TRUE(waitUntil([&] { return app->container().read(dashboardNotifierProvider).isLoading(); }));
    QWidget loadingHost;
    loadingHost.resize(1280, 800);
    // Owned by its host, which lies on the stack, so the page is gone before the fixture is torn
    // down.
    auto *loading = new DashboardPage(app->container(), engine(), &loadingHost);
    // Checked before the host is shown and before events are processed: at this point neither the
    // cards nor the header may have been made.
    EXPECT_FALSE(loading->hasContent());
    EXPECT_EQ(loading->findChild<BiggestIssueCard *>(), nullptr);
    EXPECT_EQ(loading->findChild<QWidget *>(QStringLiteral("dashboardHeader")), nullptr);
    loadingHost.show();
    // Only showing the host lets a frame with the spinner out, after which the page goes on to
    // make its content.
    ASSERT_TRUE(waitUntil([&] { return loading->hasContent(); }));
    EXPECT_TRUE(loading->findChild<QWidget *>(QStringLiteral("dashboardStatsSpinner"))->isVisibleTo(loading));
    // The two figure cards exist by now, while the content around them stays hidden and the
    // spinner visible: it was made in advance, not yet shown.
    EXPECT_EQ(loading->findChildren<OverviewCard *>().size(), 2);
    EXPECT_FALSE(loading->findChild<QWidget *>(QStringLiteral("dashboardContent"))->isVisibleTo(loading));

    *held = false;
    // The waiting build does not notice the cleared flag; the invalidation starts the one that
    // brings the real statistics.
    app->container().invalidate(dashboardNotifierProvider);
    EXPECT_TRUE(waitUntil([&] {
        return loading->findChild<QWidget *>(QStringLiteral("dashboardContent"))->isVisibleTo(loading)
               && figures(loading) == expected;
    }));
    // The header was made while loading and must have its text by the time the content appears.
    EXPECT_FALSE(loading->findChild<QLabel *>(QStringLiteral("dashboardTitle"))->text().isEmpty());

    // The second case depends on this: the statistics must already be there when the next page is
    // constructed.
    ASSERT_TRUE(app->container().read(dashboardNotifierProvider).isData());
    QWidget readHost;
    readHost.resize(1280, 800);
    auto *read = new DashboardPage(app->container(), engine(), &readHost);
    // No event is processed and the host is not even shown between construction and this check, so
    // the content must come from the constructor itself.
    EXPECT_TRUE(read->findChild<QWidget *>(QStringLiteral("dashboardContent"))->isVisibleTo(read));
    EXPECT_EQ(figures(read), expected);
}

// Whenever the spinner or the error view takes the content's place, the issue card lets its theme go: the request
// still running is cancelled and nothing more is asked for the restaurant shown before.
TEST_F(DashboardPageFlowTest, TheIssueCardStopsItsThemeWhenTheContentLeaves)
{
    enum class Leave {
        restaurantSwitch,
        failedRefresh,
    };
    // The failed refresh comes first because it leaves the same restaurant active; the switch
    // changes it, and nothing follows that would need the first one.
    for (const Leave leave : {Leave::failedRefresh, Leave::restaurantSwitch}) {
        SCOPED_TRACE(leave == Leave::restaurantSwitch ? "restaurant switch" : "failed refresh");
        backend->clearInjections();
        // The theme is still being generated when the content leaves: the restaurant loads again, the card comes
        // back and asks anew.
        backend->inject({.path = kThemeFunction, .delayMs = 20'000});
        backend->clearRequestLog();
        const QString first = activeRestaurant()->id();
        // The card lets its theme go and asks anew once the restaurant is back. The wait makes
        // sure that this delayed request is really on its way.
        app->container().invalidate(restaurantNotifierProvider);
        ASSERT_TRUE(waitUntil([&] { return themeRequestsOf(first) > 0; }));
        // The log position before the content leaves, so that a transport error of the first round
        // cannot count for the second.
        const qsizetype logged = app->logEntries().size();
        const IssueThemeRequest request = showWeeklyWithTheme();
        ASSERT_EQ(request.restaurantId, first);
        // The provider lives while the card watches it, which makes its later absence a sign that
        // the card has let go.
        ASSERT_TRUE(app->container().exists(issueThemeNotifierProvider(request)));

        // On a switch the held statistics keep the spinner up. In the other case the refresh fails
        // with a 500 and the error view takes the content's place.
        if (leave == Leave::restaurantSwitch) {
            *held = true;
            runTask(app->container().readNotifier(selectedRestaurantIdProvider)->select(otherRestaurant()));
        } else {
            backend->inject({.path = QStringLiteral("/rest/v1/feedbacks"), .status = 500, .body = "{}"});
            test_support::click(page()->findChild<QPushButton *>(QStringLiteral("dashboardRefreshButton")),
                                Qt::LeftButton);
        }
        // Nobody else watches this theme, so it is disposed as soon as the card stops.
        ASSERT_TRUE(waitUntil([&] { return !app->container().exists(issueThemeNotifierProvider(request)); }));
        EXPECT_FALSE(page()->biggestIssueCard()->watchedRequest().has_value());
        // The request was to be answered after 20'000 ms. A transport error well before that shows
        // that it was cancelled and not just ignored.
        EXPECT_TRUE(waitUntil([&] {
            return app->logEntries().mid(logged).join(u'\n').contains(
                QLatin1String("ZIssueThemeRepository.fetchTheme: transport error"));
        }));
        EXPECT_FALSE(showsContent());
        // The requests sent for the first restaurant until now, as the base for the last check.
        const size_t asked = themeRequestsOf(first);

        // The page comes back with the restaurant now active; the one before is asked for no more.
        backend->clearInjections();
        *held = false;
        app->container().invalidate(dashboardNotifierProvider);
        // After the failed refresh this is still the first restaurant, and the returning card may
        // ask once more: asked + 1. After the switch it is the other one, and the first one's
        // count must stay at asked.
        const QString now = activeRestaurant()->id();
        ASSERT_TRUE(waitUntil([&] { return showsStats(statsOfRows(now, DashboardPeriod::weekly, 7)); }));
        // A restaurant whose statistics name no issue has no theme to watch, and then there is
        // nothing to wait for.
        if (const auto watched = page()->biggestIssueCard()->watchedRequest()) {
            EXPECT_EQ(watched->restaurantId, now);
            ASSERT_TRUE(
                waitUntil([&] { return app->container().read(issueThemeNotifierProvider(*watched)).isData(); }));
        }
        // Shown again, the card asks again; the restaurant shown before is asked for nothing more.
        EXPECT_EQ(themeRequestsOf(first), now == first ? asked + 1 : asked);
    }
}

// Once the automatic retries are spent, a failed theme request shows the fallback headline with the notice; a
// report of too little evidence (retried all the same) shows it without.
TEST_F(DashboardPageFlowTest, AFailedThemeShowsTheNoticeAndTooLittleEvidenceNone)
{
    const IssueThemeRequest first = showWeeklyWithTheme();
    // The first theme loads without an injected failure, so the errors seen later come from the
    // statuses set in the loop.
    ASSERT_TRUE(waitUntil([&] { return app->container().read(issueThemeNotifierProvider(first)).isData(); }));
    BiggestIssueCard *card = page()->biggestIssueCard();
    // Settled means an error that is not being loaded again, on a card that is visible and watches
    // a request. A look in the middle of the retries would come too early.
    const auto themeSettled = [&] {
        const auto watched = card->watchedRequest();
        if (!showsContent() || !watched)
            return false;
        const auto state = app->container().read(issueThemeNotifierProvider(*watched));
        return state.hasError() && !state.isLoading();
    };
    // 500 stands for a failure, 422 for the report of too little evidence. The two differ in the
    // notice alone, not in the headline or the number of retries.
    for (const int status : {500, 422}) {
        SCOPED_TRACE(status);
        backend->clearInjections();
        backend->inject({.path = kThemeFunction, .status = status, .body = R"({"error":"x"})"});
        backend->clearRequestLog();
        // The restaurant loads again: the card leaves and comes back with a new request.
        app->container().invalidate(restaurantNotifierProvider);
        // Settled once the new request and its ten retries have failed.
        ASSERT_TRUE(waitUntil([&] { return themeRequestsOf(first.restaurantId) >= 11 && themeSettled(); }));
        // The fallback names the category by its localized label, since there is no generated
        // theme to use as a headline.
        EXPECT_EQ(card->findChild<QLabel *>(QStringLiteral("biggestIssueHeadline"))->text(),
                  QStringLiteral("Recurring issue: ") + feedbackCategoryLabel(first.category));
        EXPECT_EQ(card->findChild<QWidget *>(QStringLiteral("biggestIssueNotice")) != nullptr, status != 422);
        // The wait accepts 11 or more; this check makes sure that no further retry has followed.
        EXPECT_EQ(themeRequestsOf(first.restaurantId), 11u);
    }
}

// A failed trend read and a failed read of the newest feedbacks each show their own message, a read failure's and
// not a failed save's; the figures stay.
TEST_F(DashboardPageFlowTest, AFailedSectionReadShowsItsMessageAndTheFiguresStay)
{
    struct Case {
        const char *name;
        const char *query; // what only that read's query holds
        const char *message;
        const char *text;
    };
    // Each query text fits only one of the reads on the shared path, so the statistics and the
    // other section still get real answers during the failure.
    const Case cases[] = {
        {"trend", "select=rating", "ratingTrendMessage", "The rating trend is unavailable right now."},
        {"newest feedbacks", "order=created_at.desc", "recentFeedbacksMessage",
         "Recent feedback is unavailable right now."},
    };
    const DashboardStats weekly = statsOfRows(activeRestaurant()->id(), DashboardPeriod::weekly, 7);
    ASSERT_TRUE(waitUntil([&] { return showsStats(weekly); }));
    // The second round runs on the page the first one left behind, so the trend's message also has
    // to disappear again once its read succeeds.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        backend->clearInjections();
        backend->inject({.path = QStringLiteral("/rest/v1/feedbacks"),
                         .queryContains = QString::fromLatin1(c.query),
                         .status = 503,
                         .body = R"({"message":"unavailable"})"});
        test_support::click(page()->findChild<QPushButton *>(QStringLiteral("dashboardRefreshButton")), Qt::LeftButton);
        // The other section's read of this refresh succeeds, maybe after this one failed.
        const bool trendFails = std::string(c.message) == "ratingTrendMessage";
        // Both messages are checked in both directions: the failing section must show its own and
        // the other must show none. Waiting for one alone could succeed before the other section
        // has its answer.
        ASSERT_TRUE(waitUntil([&] {
            return shows("ratingTrendMessage") == trendFails && shows("recentFeedbacksMessage") == !trendFails;
        }));
        // The refresh went well for the statistics, so the failure of one section must not bring
        // up the full-page error view.
        EXPECT_TRUE(showsStats(weekly));
        EXPECT_EQ(page()->findChild<QLabel *>(QString::fromLatin1(c.message))->text(), QString::fromLatin1(c.text));
    }
}

// A refresh whose reload fails (after the container's own retries) says so, as a failed read.
TEST_F(DashboardPageFlowTest, ARefreshWhoseReloadFailsSaysSo)
{
    const DashboardStats weekly = statsOfRows(activeRestaurant()->id(), DashboardPeriod::weekly, 7);
    ASSERT_TRUE(waitUntil([&] { return showsStats(weekly); }));
    // Fails every GET of feedbacks, so the container's retries cannot succeed either and the
    // refresh ends in an error.
    backend->inject({.path = QStringLiteral("/rest/v1/feedbacks"),
                     .method = QStringLiteral("GET"),
                     .status = 503,
                     .body = R"({"message":"unavailable"})"});
    QTest::keyClick(page(), Qt::Key_F5);
    EXPECT_TRUE(waitUntil([&] {
        // The toast belongs to the window and not to the page. It is null until one is shown, so
        // the wait covers its arrival too.
        QWidget *toast = ZMessageToast::current(&window);
        return toast
               && toast->findChild<QLabel *>(QStringLiteral("messageToastText"))->text()
                      == QLatin1String("Could not load the dashboard");
    }));
    // Besides the toast, the full-page error takes the place of the figures.
    EXPECT_TRUE(shows("dashboardStatsError"));
}

// A refresh, from the button or F5, keeps the figures on screen until the new ones arrive.
TEST_F(DashboardPageFlowTest, ARefreshKeepsTheFiguresUntilTheNewOnesArrive)
{
    const QString restaurant = activeRestaurant()->id();
    const DashboardStats before = statsOfRows(restaurant, DashboardPeriod::weekly, 7);
    ASSERT_TRUE(waitUntil([&] { return showsStats(before); }));
    for (const bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "F5" : "button");
        // Computed anew in each round, because the first one leaves a feedback behind that the
        // second has to count.
        const DashboardStats shown = statsOfRows(restaurant, DashboardPeriod::weekly, 7);
        *held = true;
        const qsizetype logged = app->logEntries().size();
        if (byKey)
            QTest::keyClick(page(), Qt::Key_F5);
        else
            test_support::click(page()->findChild<QPushButton *>(QStringLiteral("dashboardRefreshButton")),
                                Qt::LeftButton);
        // The log entry shows that the key or button reached the refresh, and isLoading() that the
        // held build is now running.
        ASSERT_TRUE(waitUntil([&] {
            return app->logEntries().mid(logged).join(u'\n').contains(QLatin1String("DashboardNotifier.refresh"))
                   && app->container().read(dashboardNotifierProvider).isLoading();
        }));
        // Gives the page the chance to react to the loading state; without it, the next check
        // might see the old figures only because nothing had been handled yet.
        QCoreApplication::processEvents();
        EXPECT_TRUE(showsStats(shown));
        EXPECT_TRUE(page()->biggestIssueCard()->isShowingIssue());

        backend->insertRows(QStringLiteral("feedbacks"),
                            Json::array({Json{{"restaurant_id", restaurant.toStdString()}, {"rating", 5}}}));
        const DashboardStats after = statsOfRows(restaurant, DashboardPeriod::weekly, 7);
        // The new row must change the count by one, or the old and the new figures could not be
        // told apart.
        ASSERT_EQ(after.totalFeedbacks, shown.totalFeedbacks + 1);
        *held = false;
        // Starts the build that is no longer held; only its answer may replace the figures.
        app->container().invalidate(dashboardNotifierProvider);
        ASSERT_TRUE(waitUntil([&] { return showsStats(after); }));
    }
}

// The layout's details: the header's runs, the insights row's top alignment, the metric cards' columns following
// the content width (a scroll bar that comes or goes changes it) and the two-line heading of the newest feedbacks.
// The biggest-issue card's quotes at the widths where the layout changes (the wide layout from 960, the narrow one
// below) and in a long language: each quote shows its whole text or ends in an ellipsis, and its star and score
// show below it inside the tile.
TEST_F(DashboardPageTest, TheIssueQuotesShowTheirTextStarsAndScoreAtEveryWidth)
{
    // Puts the language back on any way out of the test, also when an ASSERT fails under the Greek
    // locale.
    struct EnglishAgain {
        ~EnglishAgain() { ZLocaleState::instance().setLocale(ZLocalization::defaultLocale()); }
    } englishAgain;
    const QString restaurantId = addRestaurant("Quote Corner");
    ASSERT_FALSE(restaurantId.isEmpty());
    const std::string restaurant = restaurantId.toStdString();
    Json rows = Json::array();
    // Comments of different length: a usual one, one too long for a small tile, one in Greek
    // letters and a single word.
    for (const char *comment :
         {"We waited almost an hour for our main course and nobody told us why it took so long.",
          "The soup came cold, the bread never came at all, and we had to stand up twice to order drinks while the "
          "waiter kept chatting with friends at the bar and ignored every table on the terrace for the whole evening.",
          "Η εξυπηρέτηση ήταν πολύ αργή και ο σερβιτόρος ξέχασε δύο φορές την παραγγελία μας, ενώ το φαγητό έφτασε "
          "κρύο.",
          "Slow."}) {
        // A rating of 1 and a negative tag for service in each row make service the issue, so that
        // the card has quotes to show.
        rows.push_back(Json{{"restaurant_id", restaurant},
                            {"rating", 1},
                            {"negative_tags", Json::array({"service"})},
                            {"comment", comment}});
    }
    // One inserted row for each comment, or the card would have fewer quotes to choose from than
    // the test assumes.
    ASSERT_EQ(backend->insertRows(QStringLiteral("feedbacks"), rows).size(), rows.size());
    runTask(app->container().readNotifier(selectedRestaurantIdProvider)->select(restaurantId));
    BiggestIssueCard *card = page()->biggestIssueCard();
    // The tiles the card shows now (a rebuild leaves the old ones to be deleted).
    const auto tiles = [&] {
        // Tiles waiting for deletion would still be found as children, so they are deleted before
        // the search.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QList<QFrame *> shown;
        for (QFrame *tile : card->findChildren<QFrame *>(QStringLiteral("biggestIssueQuote"))) {
            if (tile->isVisibleTo(page()))
                shown.append(tile);
        }
        return shown;
    };
    // The theme's answer builds the card once more; the quotes stay.
    ASSERT_TRUE(waitUntil([&] {
        // Three of the four comments become tiles. The spinner must be gone as well, because the
        // theme's answer still changes the card.
        return card->isShowingIssue() && tiles().size() == 3
               && !card->findChild<QWidget *>(QStringLiteral("biggestIssueSpinner"));
    }));
    // The measurements of one label: its rectangle in the tile's coordinates, its actual height,
    // the height its text needs, and whether the text ends in an ellipsis.
    struct Part {
        QString name;
        QRect inTile;
        int height = 0;
        int wanted = 0;
        bool elided = false;
    };
    // Each label of each tile: where it lies in its tile and how tall it is beside how tall its text asks.
    const auto parts = [&] {
        QList<std::pair<QFrame *, QList<Part>>> all;
        for (QFrame *tile : tiles()) {
            QList<Part> labels;
            for (QLabel *label : tile->findChildren<QLabel *>()) {
                auto *wrapped = qobject_cast<ZWrapAnywhereLabel *>(label);
                // The height of a wrapped text depends on its width and comes from
                // heightForWidth(); a label on a single line is measured by its size hint.
                const bool wraps = wrapped && label->wordWrap();
                labels.append(Part{label->objectName() + QLatin1Char(' ') + label->text().left(24),
                                   QRect(label->mapTo(tile, QPoint(0, 0)), label->size()), label->height(),
                                   wraps ? label->heightForWidth(label->width()) : label->sizeHint().height(),
                                   label->text().endsWith(QChar(0x2026))});
            }
            all.append({tile, labels});
        }
        return all;
    };
    // The same two conditions as in the loop below, but as a single answer to wait on: each label
    // lies inside its tile, and it is tall enough unless it was cut with an ellipsis.
    const auto laidOut = [&] {
        for (const auto &[tile, labels] : parts()) {
            for (const Part &part : labels) {
                if (!tile->contentsRect().contains(part.inTile) || (part.height < part.wanted && !part.elided))
                    return false;
            }
        }
        return true;
    };

    for (const char *language : {"en", "el"}) {
        ZLocaleState::instance().setLocale(ZLocalization::localeForLanguageCode(QString::fromLatin1(language)));
        // 960 and 959 are the last wide and the first narrow width; 1280 and 420 are a roomy
        // window and a slim one.
        for (const int width : {1280, 960, 959, 420}) {
            SCOPED_TRACE(std::string(language) + " " + std::to_string(width));
            resizeTo(width);
            ASSERT_EQ(page()->isWide(), width >= 960);
            ASSERT_EQ(tiles().size(), 3);
            // EXPECT lets the test go on after a timeout, so the loop below can name the label and
            // the size that do not fit.
            EXPECT_TRUE(waitUntil(laidOut));
            for (const auto &[tile, labels] : parts()) {
                for (const Part &part : labels) {
                    SCOPED_TRACE(part.name.toStdString());
                    EXPECT_TRUE(tile->contentsRect().contains(part.inTile))
                        << part.inTile.y() << "+" << part.inTile.height() << " in a tile " << tile->height() << " high";
                    EXPECT_TRUE(part.height >= part.wanted || part.elided) << part.height << " of " << part.wanted;
                }
                auto *quote = tile->findChild<QLabel *>(QStringLiteral("biggestIssueQuoteText"));
                auto *rating = tile->findChild<QLabel *>(QStringLiteral("biggestIssueQuoteRating"));
                ASSERT_TRUE(quote && rating);
                EXPECT_EQ(rating->text(), QStringLiteral("1/5"));
                // Both positions are mapped to the tile first, since the labels may have different
                // parents and their own y() values could not be compared.
                EXPECT_GT(rating->mapTo(tile, QPoint(0, 0)).y(), quote->mapTo(tile, QPoint(0, 0)).y());
            }
        }
    }
}

TEST_F(DashboardPageTest, TheLayoutFollowsTheWidthLeftForTheContent)
{
    // The cards' heights depend on their content, so nothing is measured before the trend and the
    // feedbacks have arrived.
    ASSERT_TRUE(waitUntil([&] {
        return showsContent() && page()->ratingTrend()->state() == RatingTrendSection::State::points
               && page()->recentFeedbacks()->feedbacks().size() == 5;
    }));
    auto *header = page()->findChild<QWidget *>(QStringLiteral("dashboardHeader"));
    auto *title = page()->findChild<QWidget *>(QStringLiteral("dashboardTitle"));
    auto *chips = page()->findChild<QWidget *>(QStringLiteral("dashboardChips"));
    ASSERT_TRUE(header && title && chips);
    QCoreApplication::processEvents();
    // Wide: the title at the start, the chips at the far end of the same row.
    EXPECT_EQ(title->x(), 0);
    // QRect::right() is x + width - 1, so a child that reaches the end of a header 1000 wide has
    // its right edge at 999.
    EXPECT_EQ(chips->geometry().right(), header->width() - 1);
    // The chips begin above the title's lower edge, so the two share a row and the chips have not
    // wrapped below it.
    EXPECT_LT(chips->y(), title->geometry().bottom());
    // The shorter card of the insights row keeps its own height, at the top.
    QWidget *trend = page()->ratingTrend();
    QWidget *categories = page()->categoryCard();
    // The height a widget asks for at its present width, or its size hint when its height does not
    // depend on the width.
    const auto natural = [](QWidget *w) {
        return w->hasHeightForWidth() ? w->heightForWidth(w->width()) : w->sizeHint().height();
    };
    QWidget *shorter = nullptr;
    EXPECT_TRUE(waitUntil([&] {
        // Chosen again on each attempt, because the cards may still change their heights and with
        // them which one is shorter.
        shorter = natural(trend) < natural(categories) ? trend : categories;
        return shorter->height() == natural(shorter);
    }));
    EXPECT_EQ(trend->y(), categories->y());
    // Different heights show that the shorter card was not stretched to match its neighbour.
    EXPECT_NE(trend->height(), categories->height());

    // Narrow: the chips start the row.
    resizeTo(700);
    ASSERT_FALSE(page()->isWide());
    QCoreApplication::processEvents();
    EXPECT_EQ(chips->x(), 0);

    // A width at which the two metric cards stand side by side only without the vertical scroll bar.
    auto *scroll = page()->findChild<QScrollArea *>(QStringLiteral("dashboardScroll"));
    auto *content = page()->findChild<QWidget *>(QStringLiteral("dashboardContent"));
    // The calculation below includes the scroll bar's width, so the bar has to be visible when the
    // margins are measured.
    ASSERT_TRUE(scroll->verticalScrollBar()->isVisible());
    // All that separates the window's width from the content's, scroll bar included. If the
    // content is 640 wide at 700, the margins are 60.
    const int margins = 700 - content->width();
    // Leaves the content exactly one pixel short of two columns. The width the scroll bar frees
    // when it goes is then enough to cross the limit.
    resizeTo(DashboardPage::kTwoMetricColumnsFrom - 1 + margins);
    ASSERT_EQ(content->width(), DashboardPage::kTwoMetricColumnsFrom - 1);
    const auto sideBySide = [&] {
        // Cards at the same height on the page stand in one row; with a single column the second
        // one lies lower.
        const QList<OverviewCard *> cards = page()->overviewCards();
        return cards[0]->y() == cards[1]->y();
    };
    EXPECT_FALSE(sideBySide());
    // Tall enough for all of the content: the scroll bar goes, the content widens.
    window.resize(window.width(), 8000);
    view->resize(window.width(), 8000);
    // The window keeps its width and only grows taller, so the extra room for the content comes
    // from the scroll bar alone.
    ASSERT_TRUE(waitUntil([&] { return !scroll->verticalScrollBar()->isVisible(); }));
    ASSERT_TRUE(waitUntil([&] { return content->width() >= DashboardPage::kTwoMetricColumnsFrom; }));
    EXPECT_TRUE(waitUntil(sideBySide));
    // The way back: the bar returns, the content narrows below the limit, and the cards must go
    // back to one column.
    window.resize(window.width(), 800);
    view->resize(window.width(), 800);
    ASSERT_TRUE(waitUntil([&] { return content->width() < DashboardPage::kTwoMetricColumnsFrom; }));
    EXPECT_TRUE(waitUntil([&] { return !sideBySide(); }));

    // The heading of the newest feedbacks takes two lines at most, cut with an ellipsis.
    auto *heading = page()->recentFeedbacks()->findChild<ZClampedLabel *>(QStringLiteral("recentFeedbacksTitle"));
    ASSERT_NE(heading, nullptr);
    EXPECT_EQ(heading->fullText(), QStringLiteral("Recent feedback snippets"));
    resizeTo(260);
    QCoreApplication::processEvents();
    // Whole line heights in the label: with a line spacing of 20, a height of 40 gives 2 and a
    // height of 60 would give 3.
    const int lines = heading->height() / heading->fontMetrics().lineSpacing();
    EXPECT_LE(lines, 2);
    // Whether the heading is cut depends on the font in use, so the ellipsis is required only when
    // the shown text differs from the full one.
    if (heading->text() != heading->fullText()) {
        EXPECT_TRUE(heading->text().endsWith(QChar(0x2026)));
    }
}

} // namespace
