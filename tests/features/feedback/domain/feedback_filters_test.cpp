/*
 * Checks the feedback filters as plain values, as a /feedback address and as live state in an app.
 * The plain tests cover period starts, copying with changes, and the round trip from arguments to
 * an address and back. The notifier tests change the filters through the notifier and read them
 * back from its provider. Both of them turn on the table filter, which belongs to one restaurant
 * and can therefore be dropped by a switch or by applying saved filters, while the other filters
 * stay.
 */
#include "features/feedback/domain/feedback_filters_notifier.h"
#include "features/feedback/ui/feedback_navigation.h"

#include "features/restaurant/domain/selected_restaurant_id_notifier.h"

#include "support/app/owner_fixture.h"

#include <QUrl>

#include <gtest/gtest.h>

using test_support::AppContainer;
using test_support::runTask;
using test_support::waitUntil;

namespace {

TEST(FeedbackFilters, PeriodsStartExactDurationsBeforeNow)
{
    // Clocks go forward on this day in much of Europe, so going back one calendar day in such a
    // zone would give 23 hours, not 24. The six decimals reveal rounding: a start cut to
    // milliseconds would be 456 microseconds off.
    const ZInstant now = ZInstant::parse(QStringLiteral("2026-03-29T12:00:00.123456+02:00"));
    // The scope all has no start, which is different from a start far in the past.
    EXPECT_FALSE(FeedbackPeriodScopeX::rangeStart(FeedbackPeriodScope::all, now));
    // Lengths in seconds: 7 x 86,400 = 604,800 and 30 x 86,400 = 2,592,000.
    const std::pair<FeedbackPeriodScope, qint64> cases[] = {{FeedbackPeriodScope::last24h, 86'400},
                                                            {FeedbackPeriodScope::last7Days, 604'800},
                                                            {FeedbackPeriodScope::last30Days, 2'592'000}};
    for (const auto &[period, seconds] : cases)
        EXPECT_EQ(now.microsecondsSinceEpoch()
                      - FeedbackPeriodScopeX::rangeStart(period, now)->microsecondsSinceEpoch(),
                  seconds * 1'000'000);
}

TEST(FeedbackFilters, CopyWithClearsTheTableOnlyWhenAsked)
{
    const FeedbackFiltersState withTable = FeedbackFiltersState::defaults().copyWith({.tableId = QStringLiteral("t")});
    EXPECT_EQ(withTable.tableId(), QStringLiteral("t"));
    // A field left out of the call keeps its value, so an absent tableId cannot mean "no table";
    // that is why clearTableId exists.
    EXPECT_EQ(withTable.copyWith({.rating = FeedbackRatingScope::twoStars}).tableId(), QStringLiteral("t"));
    // When both are given, clearing wins over the new id.
    EXPECT_FALSE(withTable.copyWith({.tableId = QStringLiteral("u"), .clearTableId = true}).tableId());
    EXPECT_EQ(withTable.activeCount(), 1);
    // Starting from one active filter, the table goes and the period comes (still 1), then the
    // rating is added (2).
    EXPECT_EQ(withTable.copyWith({.period = FeedbackPeriodScope::last7Days, .clearTableId = true})
                  .copyWith({.rating = FeedbackRatingScope::twoStars})
                  .activeCount(),
              2);
}

TEST(FeedbackLocation, WritesItsParametersInOrderAndReadsThemBack)
{
    using P = FeedbackPolarityScope;
    EXPECT_EQ(feedbackFeedLocation(), QStringLiteral("/feedback"));
    // An empty id counts as no id, so no bare "id=" is written.
    EXPECT_EQ(feedbackFeedLocation({.selectedFeedbackId = QString()}), QStringLiteral("/feedback"));
    EXPECT_EQ(feedbackFeedLocation({.selectedFeedbackId = QStringLiteral("f-1")}), QStringLiteral("/feedback?id=f-1"));
    // The address has its own short words: issueEvidence is written as issues and last7Days as 7d.
    EXPECT_EQ(feedbackFeedLocation({.category = FeedbackCategory::service,
                                    .polarity = P::issueEvidence,
                                    .period = FeedbackPeriodScope::last7Days}),
              QStringLiteral("/feedback?category=service&polarity=issues&period=7d"));
    // The value all is the same as no filter and is left out of the address.
    EXPECT_EQ(feedbackFeedLocation(
                  {.category = FeedbackCategory::food, .polarity = P::all, .period = FeedbackPeriodScope::all}),
              QStringLiteral("/feedback?category=food"));
    // An id that carries query syntax stays one value.
    EXPECT_EQ(feedbackFeedLocation({.selectedFeedbackId = QStringLiteral("a&polarity=issues#x+y")}),
              QStringLiteral("/feedback?id=a%26polarity%3Dissues%23x%2By"));

    // What the console writes, the feed route reads back.
    for (P polarity : {P::all, P::positiveOnly, P::neutralOnly, P::negativeOnly, P::issueEvidence}) {
        // The period all is not in this list: it is not written, so it would come back as no value
        // and fail the direct comparison below.
        for (FeedbackPeriodScope period : {FeedbackPeriodScope::last24h, FeedbackPeriodScope::last30Days}) {
            const QUrl url(feedbackFeedLocation({.selectedFeedbackId = QStringLiteral("a&b"),
                                                 .category = FeedbackCategory::drinks,
                                                 .polarity = polarity,
                                                 .period = period}));
            const FeedbackFeedLocationArgs read = parseFeedbackFeedQuery(QUrlQuery(url));
            EXPECT_EQ(read.selectedFeedbackId, QStringLiteral("a&b"));
            EXPECT_EQ(read.category, FeedbackCategory::drinks);
            // The polarity all is not written either, so it reads back as no value, and value_or
            // turns that into all again.
            EXPECT_EQ(read.polarity.value_or(P::all), polarity);
            EXPECT_EQ(read.period, period);
        }
    }
    // Words are matched by exact case. An unknown category is dropped, but an unknown polarity or
    // period reads as all, unlike an absent one, which stays without a value as the empty query
    // shows.
    const FeedbackFeedLocationArgs loose =
        parseFeedbackFeedQuery(QUrlQuery(QStringLiteral("category=Food&polarity=Issues&period=7D")));
    EXPECT_FALSE(loose.category);
    EXPECT_EQ(loose.polarity, P::all);
    EXPECT_EQ(loose.period, FeedbackPeriodScope::all);
    const FeedbackFeedLocationArgs none = parseFeedbackFeedQuery(QUrlQuery());
    EXPECT_FALSE(none.selectedFeedbackId || none.category || none.polarity || none.period);
}

class FeedbackFiltersNotifierTest : public test_support::OwnerFixture {
protected:
    std::shared_ptr<FeedbackFiltersNotifier> filters(AppContainer &app)
    {
        return app.container().readNotifier(feedbackFiltersNotifierProvider);
    }
    // Only the id differs between the tables made here; the other values are fillers.
    static TableModel table(const QString &id)
    {
        return TableModel(id, QStringLiteral("r"), QStringLiteral("Bar"), QStringLiteral("q"), {});
    }
};

TEST_F(FeedbackFiltersNotifierTest, ARestaurantSwitchClearsOnlyTheTable)
{
    const QString owner = createOwner(QStringLiteral("filters@example.test"));
    const QString a = insertRestaurant(owner, QStringLiteral("A"));
    const QString b = insertRestaurant(owner, QStringLiteral("B"));
    auto &app = start();
    // Before sign-in there is no selection; signing in selects A: nothing is cleared.
    filters(app)->setTableId(QStringLiteral("t-a"));
    signIn(app, QStringLiteral("filters@example.test"));
    // The selection arrives some time after sign-in. Without this wait the table would be checked
    // before A is selected, and the check would prove nothing.
    ASSERT_TRUE(waitUntil([&] {
        const auto selected = app.container().read(selectedRestaurantIdProvider);
        return selected.isData() && *selected.valueOrNull() == a;
    }));
    EXPECT_EQ(app.container().read(feedbackFiltersNotifierProvider).tableId(), QStringLiteral("t-a"));

    filters(app)->setPeriod(FeedbackPeriodScope::last7Days);
    filters(app)->setCategory(FeedbackFilter::drinks);
    // Once select has finished, the filters are read with no further wait, so the table must be
    // cleared by then.
    runTask(app.container().readNotifier(selectedRestaurantIdProvider)->select(b));
    const FeedbackFiltersState afterSwitch = app.container().read(feedbackFiltersNotifierProvider);
    EXPECT_FALSE(afterSwitch.tableId());
    EXPECT_EQ(afterSwitch.period(), FeedbackPeriodScope::last7Days);
    EXPECT_EQ(afterSwitch.category(), FeedbackFilter::drinks);
    EXPECT_TRUE(app.logged(QStringLiteral("FeedbackFiltersNotifier.setPeriod: FeedbackPeriodScope.last7Days")));

    // Without a table filter a switch changes nothing.
    runTask(app.container().readNotifier(selectedRestaurantIdProvider)->select(a));
    // The whole state is compared, so this also shows that going back to A does not bring back
    // "t-a".
    EXPECT_EQ(app.container().read(feedbackFiltersNotifierProvider), afterSwitch);
}

TEST_F(FeedbackFiltersNotifierTest, ApplyingSavedFiltersDropsATableThatIsGone)
{
    createOwner(QStringLiteral("apply@example.test"));
    auto &app = start();
    const FeedbackFiltersState saved(FeedbackFilter::food, FeedbackPolarityScope::negativeOnly,
                                     FeedbackRatingScope::oneStar, FeedbackPeriodScope::last24h, QStringLiteral("t-1"));
    // The saved table is in the given list, so the filters are applied whole.
    EXPECT_FALSE(filters(app)->applyPreset(saved, {table(QStringLiteral("t-1"))}, true).tableMissing);
    EXPECT_EQ(app.container().read(feedbackFiltersNotifierProvider), saved);
    // With false as the last argument, a table absent from the list is not taken as gone: the list
    // is empty here, yet "t-1" is kept.
    EXPECT_FALSE(filters(app)->applyPreset(saved, {}, false).tableMissing);
    EXPECT_EQ(app.container().read(feedbackFiltersNotifierProvider), saved);
    // With true, the list decides: it holds only "t-2", so "t-1" is reported missing and dropped,
    // while the other saved filters still apply.
    EXPECT_TRUE(filters(app)->applyPreset(saved, {table(QStringLiteral("t-2"))}, true).tableMissing);
    EXPECT_EQ(app.container().read(feedbackFiltersNotifierProvider), saved.copyWith({.clearTableId = true}));
    filters(app)->setTableId(std::nullopt);
    EXPECT_FALSE(app.container().read(feedbackFiltersNotifierProvider).tableId());
}

} // namespace
