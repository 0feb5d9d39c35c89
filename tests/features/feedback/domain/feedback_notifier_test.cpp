/*
 * Runs the feedback feed of a signed-in owner against the test backend and checks which pages it
 * asks for and what it then shows. A test stores its rows first, signs in, reads the feed and
 * moves it on with loadMore, refresh, a filter or a switch of restaurant. The results are judged
 * from two sides: the items the provider holds, and the request bodies the backend has logged.
 * Delayed answers create the overlaps in which a late page must not be added to a newer list. A
 * page holds 20 feedbacks.
 */
#include "features/feedback/domain/feedback_notifier.h"

#include "features/feedback/domain/feedback_detail_notifier.h"
#include "features/feedback/domain/feedback_filters_notifier.h"
#include "features/restaurant/domain/restaurant_notifier.h"
#include "features/restaurant/domain/selected_restaurant_id_notifier.h"

#include "support/app/owner_fixture.h"

#include <gtest/gtest.h>

using test_support::AppContainer;
using test_support::Json;
using test_support::runTask;
using test_support::waitUntil;

namespace {

// Bundles the steps the tests share. The accounts and rows are created by each test itself, before
// it signs in.
class FeedbackNotifierTest : public test_support::OwnerFixture {
protected:
    AppContainer &signedIn(const QString &email)
    {
        auto &app = start();
        signIn(app, email);
        return app;
    }
    // `count` feedbacks of the restaurant, the newest first, commented "<prefix><n>".
    void store(const QString &restaurantId, int count, const std::string &prefix = "f", int rating = 4,
               const std::optional<QString> &tableId = std::nullopt) const
    {
        // The times fall by one minute per row, from 09:59 down, which makes row 0 the newest. The
        // minute has two digits only while 59 - i is at least 10, so a call can store at most 50
        // rows. Two calls use the same times again.
        Json rows = Json::array();
        for (int i = 0; i < count; ++i) {
            Json row{{"restaurant_id", restaurantId.toStdString()},
                     {"rating", rating},
                     {"comment", prefix + std::to_string(i)},
                     {"created_at", "2026-03-07T09:" + std::to_string(59 - i) + ":00.5Z"}};
            if (tableId)
                row["table_id"] = tableId->toStdString();
            rows.push_back(row);
        }
        // The ASSERT returns from this helper alone, so the calling test goes on after a failed
        // insert.
        ASSERT_EQ(backend.insertRows(QStringLiteral("feedbacks"), rows).size(), std::size_t(count));
    }
    QString storeTable(const QString &restaurantId) const
    {
        // No id is sent; the backend gives one, and it is read back from the stored row.
        const Json rows =
            backend.insertRows(QStringLiteral("restaurant_tables"),
                               Json::array({Json{{"restaurant_id", restaurantId.toStdString()}, {"label", "Bar"}}}));
        return QString::fromStdString(rows.at(0)["id"].get<std::string>());
    }
    QList<FeedbackModel> shown(AppContainer &app)
    {
        // Waits until the feed has loaded, so after a refresh or a filter change this gives the
        // new list and not the one being replaced.
        return runTask(app.container().readFuture(feedbackNotifierProvider)).items;
    }
    // Whether the feed may go on past the feedbacks it holds now.
    bool hasMore(AppContainer &app) { return app.container().read(feedbackNotifierProvider).valueOrNull()->hasMore; }
    std::shared_ptr<FeedbackNotifier> feed(AppContainer &app)
    {
        return app.container().readNotifier(feedbackNotifierProvider);
    }
    std::shared_ptr<FeedbackFiltersNotifier> filters(AppContainer &app)
    {
        return app.container().readNotifier(feedbackFiltersNotifierProvider);
    }
    Json feedCalls() const
    {
        // One body per page request since the log was last cleared, oldest first, so back() is the
        // latest request.
        return bodiesOf(QStringLiteral("/rest/v1/rpc/feedback_feed_page"), QStringLiteral("POST"));
    }
    void delayNextPage(int ms) const
    {
        // Applies to one request only, so it has to be set directly before the call that is meant
        // to be slow.
        backend.inject({.path = QStringLiteral("/rest/v1/rpc/feedback_feed_page"), .delayMs = ms, .times = 1});
    }
};

TEST_F(FeedbackNotifierTest, WithoutARestaurantTheFeedIsEmptyAndNothingIsAsked)
{
    createOwner(QStringLiteral("none@example.test"));
    auto &app = signedIn(QStringLiteral("none@example.test"));
    EXPECT_TRUE(shown(app).isEmpty());
    runTask(feed(app)->loadMore());
    EXPECT_TRUE(feedCalls().empty());
}

TEST_F(FeedbackNotifierTest, PagesUntilAShortPageEndsTheFeed)
{
    const QString owner = createOwner(QStringLiteral("pages@example.test"));
    const QString restaurant = insertRestaurant(owner, QStringLiteral("Bistro"));
    store(restaurant, 45);
    auto &app = signedIn(QStringLiteral("pages@example.test"));
    // The 45 rows come as 20, 20 and 5. Only the last page is short, and that is what ends the
    // feed.
    EXPECT_EQ(shown(app).size(), 20);
    EXPECT_TRUE(hasMore(app));
    runTask(feed(app)->loadMore());
    EXPECT_EQ(shown(app).size(), 40);
    EXPECT_TRUE(hasMore(app));
    runTask(feed(app)->loadMore());
    const QList<FeedbackModel> all = shown(app);
    ASSERT_EQ(all.size(), 45);
    EXPECT_FALSE(hasMore(app));
    // Each row must appear once and in order: a wrong cursor would repeat or skip rows where two
    // pages meet.
    for (int i = 0; i < 45; ++i)
        EXPECT_EQ(all[i].comment(), QString::fromStdString("f" + std::to_string(i)));
    // Once the feed has ended, another loadMore must not reach the backend, so the number of
    // requests stays the same.
    const qsizetype calls = feedCalls().size();
    runTask(feed(app)->loadMore());
    EXPECT_EQ(feedCalls().size(), calls);
}

TEST_F(FeedbackNotifierTest, AShortFirstPageNeedsOneEmptyPageToEnd)
{
    const QString owner = createOwner(QStringLiteral("short@example.test"));
    const QString restaurant = insertRestaurant(owner, QStringLiteral("Bistro"));
    store(restaurant, 7);
    auto &app = signedIn(QStringLiteral("short@example.test"));
    const QList<FeedbackModel> first = shown(app);
    ASSERT_EQ(first.size(), 7);
    // Seven rows are fewer than a full page, yet the first page does not end the feed. It takes
    // the empty page that follows.
    EXPECT_TRUE(hasMore(app));
    runTask(feed(app)->loadMore());
    EXPECT_FALSE(hasMore(app));
    EXPECT_EQ(shown(app), first);
    // The next page is asked for from the last feedback shown, so the cursor carries that one's
    // id.
    EXPECT_EQ(feedCalls().back()["p_cursor_id"], first.last().id().toStdString());
}

TEST_F(FeedbackNotifierTest, APageThatArrivesAfterAFilterChangeOrRefreshIsDropped)
{
    const QString owner = createOwner(QStringLiteral("late@example.test"));
    const QString restaurant = insertRestaurant(owner, QStringLiteral("Bistro"));
    store(restaurant, 25, "four", 4);
    store(restaurant, 3, "five", 5);
    auto &app = signedIn(QStringLiteral("late@example.test"));
    // Of the 28 rows, 20 are shown and 8 are left for the next page.
    ASSERT_EQ(shown(app).size(), 20);

    delayNextPage(400);
    // Started but not yet run to its end, so that the filter can change while its page is held
    // back.
    auto loading = feed(app)->loadMore();
    // A second call while one runs does nothing.
    runTask(feed(app)->loadMore());
    filters(app)->setRating(FeedbackRatingScope::fiveStars);
    runTask(std::move(loading));
    QList<FeedbackModel> now = shown(app);
    // Exactly the three feedbacks with five stars: had the late page been added, rows with four
    // stars would be among them.
    ASSERT_EQ(now.size(), 3);
    for (const FeedbackModel &feedback : now)
        EXPECT_EQ(feedback.rating(), 5);

    filters(app)->setRating(FeedbackRatingScope::all);
    ASSERT_EQ(shown(app).size(), 20);
    delayNextPage(400);
    auto again = feed(app)->loadMore();
    feed(app)->refresh();
    runTask(std::move(again));
    // The feed starts over with its first 20. With the late page added it would hold 28.
    EXPECT_EQ(shown(app).size(), 20);
}

TEST_F(FeedbackNotifierTest, ALoadMoreWhileTheFeedLoadsAgainAsksNothing)
{
    const QString owner = createOwner(QStringLiteral("reload@example.test"));
    const QString restaurant = insertRestaurant(owner, QStringLiteral("Bistro"));
    store(restaurant, 30);
    auto &app = signedIn(QStringLiteral("reload@example.test"));
    ASSERT_EQ(shown(app).size(), 20);
    delayNextPage(400);
    feed(app)->refresh();
    // Waits until the reload is under way before the log is cleared, so that any request found
    // afterwards must come from loadMore.
    ASSERT_TRUE(waitUntil([&] { return app.container().read(feedbackNotifierProvider).isLoading(); }));
    backend.clearRequestLog();
    // The list still at hand is the one being replaced: nothing continues it.
    runTask(feed(app)->loadMore());
    EXPECT_TRUE(feedCalls().empty());
    // This waits for the reload to finish. After it loadMore works again and brings the remaining
    // 10 rows.
    EXPECT_EQ(shown(app).size(), 20);
    EXPECT_TRUE(hasMore(app));
    runTask(feed(app)->loadMore());
    EXPECT_EQ(shown(app).size(), 30);
}

TEST_F(FeedbackNotifierTest, ARestaurantSwitchAsksTheNewRestaurantWithoutTheOldTable)
{
    const QString owner = createOwner(QStringLiteral("switch@example.test"));
    const QString a = insertRestaurant(owner, QStringLiteral("A"));
    const QString b = insertRestaurant(owner, QStringLiteral("B"));
    const QString table = storeTable(a);
    store(a, 2, "a", 4, table);
    store(b, 3, "b");
    auto &app = signedIn(QStringLiteral("switch@example.test"));
    filters(app)->setTableId(table);
    // The two rows carry the table of the first restaurant, so the filter is in force before the
    // switch.
    ASSERT_EQ(shown(app).size(), 2);
    backend.clearRequestLog();
    runTask(app.container().readNotifier(selectedRestaurantIdProvider)->select(b));
    // Having data is not enough, since the state may still hold the two old items; the three rows
    // of the new restaurant tell the lists apart.
    ASSERT_TRUE(waitUntil([&] {
        const auto state = app.container().read(feedbackNotifierProvider);
        return state.isData() && state.valueOrNull()->items.size() == 3;
    }));
    const Json calls = feedCalls();
    ASSERT_FALSE(calls.empty());
    // Only requests for the new restaurant are judged. None of them may carry the old table, not
    // even a first one that is corrected later.
    for (const Json &call : calls) {
        if (call["p_restaurant_id"] == b.toStdString()) {
            EXPECT_TRUE(call["p_table_id"].is_null());
        }
    }
    EXPECT_FALSE(app.container().read(feedbackFiltersNotifierProvider).tableId());
}

TEST_F(FeedbackNotifierTest, ADetailOfAMissingIdIsNone)
{
    const QString owner = createOwner(QStringLiteral("detail@example.test"));
    const QString restaurant = insertRestaurant(owner, QStringLiteral("Bistro"));
    store(restaurant, 1);
    auto &app = signedIn(QStringLiteral("detail@example.test"));
    const QString id = shown(app).at(0).id();
    const auto found = runTask(app.container().readFuture(feedbackDetailNotifierProvider(id)));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->id(), id);
    // The id is a well-formed UUID that no stored feedback has. The result is an empty value, not
    // an error.
    EXPECT_FALSE(runTask(app.container().readFuture(
        feedbackDetailNotifierProvider(QStringLiteral("4f1e8a1d-3b7f-4c2e-9d6a-1f0e2d3c4b5a")))));
}

} // namespace
