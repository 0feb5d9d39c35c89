/*
 * Drives a feedback repository, read from the started app's container, against a test backend. The
 * fixture signs in one owner with one restaurant; rows are then written straight to the backend
 * and read back through the repository. Checks look at both ends: the models that come back, and
 * the request log, which shows what was put on the wire. A test that counts calls clears that log
 * first, because storing rows and signing in also talk to the backend. Malformed replies are
 * injected for a single call, after which the backend answers by itself again.
 */
#include "features/feedback/data/feedback_repository.h"

#include "platform/errors/z_exception.h"
#include "providers/data_providers.h"

#include "support/app/owner_fixture.h"

#include <set>

#include <QUrl>

#include <gtest/gtest.h>

using test_support::Json;
using test_support::runTask;

namespace {

class FeedbackRepositoryTest : public test_support::OwnerFixture {
protected:
    void SetUp() override
    {
        // The base set-up comes first, then the account and its restaurant, because the sign-in
        // below uses the address that createOwner registers.
        OwnerFixture::SetUp();
        owner = createOwner(QStringLiteral("feed@example.test"));
        restaurant = insertRestaurant(owner, QStringLiteral("Bistro"));
        auto &app = start();
        signIn(app, QStringLiteral("feed@example.test"));
        repo = app.container().read(feedbackRepositoryProvider);
    }
    // Stores feedback rows of `restaurantId` with the service key; returns their ids in order.
    QStringList store(const QString &restaurantId, Json rows) const
    {
        // `rows` is taken by value, so stamping the restaurant id here leaves the caller's array
        // as it was. A restaurant_id already in a row is overwritten.
        for (Json &row : rows)
            row["restaurant_id"] = restaurantId.toStdString();
        QStringList ids;
        for (const Json &row : backend.insertRows(QStringLiteral("feedbacks"), rows))
            ids << QString::fromStdString(row["id"].get<std::string>());
        // ASSERT_EQ needs a function returning void, so a short insert is recorded as a failure
        // but the ids are still returned. A caller that indexes the list relies on one id per row.
        EXPECT_EQ(ids.size(), qsizetype(rows.size()));
        return ids;
    }
    QString storeTable(const QString &restaurantId, const QString &label) const
    {
        const Json rows = backend.insertRows(
            QStringLiteral("restaurant_tables"),
            Json::array({Json{{"restaurant_id", restaurantId.toStdString()}, {"label", label.toStdString()}}}));
        // A refused insert gives a null id instead of indexing into an empty array.
        return rows.empty() ? QString() : QString::fromStdString(rows[0]["id"].get<std::string>());
    }
    // Sets the restaurant alone: offset 0, no cursor, no filters. Tests change a copy of it.
    ZFeedbackRepository::PageRequest first() const { return {.restaurantId = restaurant}; }
    static QStringList comments(const QList<FeedbackModel> &page)
    {
        // A missing comment becomes an empty string, so the list keeps one entry per row and can
        // be compared by position.
        QStringList out;
        for (const FeedbackModel &feedback : page)
            out << feedback.comment().value_or(QString());
        return out;
    }
    Json feedCalls() const
    {
        // Bodies of the page calls in sending order, so back() is the latest one.
        return bodiesOf(QStringLiteral("/rest/v1/rpc/feedback_feed_page"), QStringLiteral("POST"));
    }

    QString owner;
    QString restaurant;
    std::shared_ptr<ZFeedbackRepository> repo;
};

TEST_F(FeedbackRepositoryTest, PagesThroughTiesWithTheCursorWithoutRepeatsOrGaps)
{
    // Newest first, the 45 rows form 8 later ones (i 30 to 37), the 30 tied ones, then 7 earlier
    // ones (i 38 to 44). Page one ends after 12 ties and page two takes the other 18 plus 2
    // earlier rows, so a page break falls inside the tie, where the time alone cannot tell where
    // to resume.
    Json rows = Json::array();
    for (int i = 0; i < 45; ++i) {
        // 30 rows share one instant with microseconds; the others lie before and after it.
        const std::string at =
            i < 30 ? "2026-03-07T09:05:00.123456Z"
                   : (i < 38 ? "2026-03-08T10:00:00." : "2026-03-06T10:00:00.") + std::to_string(100000 + i) + "Z";
        rows.push_back(Json{{"rating", 1 + i % 5}, {"comment", "c" + std::to_string(i)}, {"created_at", at}});
    }
    const QStringList stored = store(restaurant, rows);
    backend.clearRequestLog();

    QStringList seen;
    std::vector<qsizetype> sizes;
    ZFeedbackRepository::PageRequest request = first();
    // Four rounds cover 20, 20, 5 and the empty page that ends the feed.
    for (int round = 0; round < 4; ++round) {
        const QList<FeedbackModel> page = runTask(repo->getFeedbacks(request)).rows;
        sizes.push_back(page.size());
        for (const FeedbackModel &feedback : page)
            seen << feedback.id();
        // Leaves before page.last() is called on an empty list.
        if (page.isEmpty())
            break;
        // Offset and cursor move together: an offset above 0 is accepted only when a cursor comes
        // with it.
        request.offset += int(page.size());
        request.cursor = FeedbackPageCursor::after(page.last());
    }
    EXPECT_EQ(sizes, (std::vector<qsizetype>{20, 20, 5, 0}));
    // The count and the set are both needed: a repeated row would vanish in the set, and a row
    // swapped for a repeat would still give 45.
    EXPECT_EQ(seen.size(), 45);
    EXPECT_EQ(QSet<QString>(seen.begin(), seen.end()), QSet<QString>(stored.begin(), stored.end()));

    const Json calls = feedCalls();
    // Stops here on a wrong count, since calls[0] and calls[1] are indexed below.
    ASSERT_EQ(calls.size(), 4u);
    // All nine parameters, in order, absent values as null; the offset never goes out.
    EXPECT_EQ(calls[0].dump(), (Json{{"p_restaurant_id", restaurant.toStdString()},
                                     {"p_category", nullptr},
                                     {"p_polarity_scope", "all"},
                                     {"p_rating", nullptr},
                                     {"p_table_id", nullptr},
                                     {"p_since", nullptr},
                                     {"p_cursor_created_at", nullptr},
                                     {"p_cursor_id", nullptr},
                                     {"p_limit", 20}})
                                   .dump());
    // The last row of page one is a tied one. All six digits must survive: a cursor cut to .123
    // would lie before the 18 ties still to come, and a newest-first page continuing from it would
    // skip them.
    EXPECT_EQ(calls[1]["p_cursor_created_at"], "2026-03-07T09:05:00.123456Z");
    EXPECT_FALSE(calls[1]["p_cursor_id"].is_null());
    EXPECT_FALSE(calls[1].contains("p_offset"));
}

TEST_F(FeedbackRepositoryTest, AnOffsetWithoutACursorIsRefusedBeforeAnythingIsSent)
{
    backend.clearRequestLog();
    ZFeedbackRepository::PageRequest request = first();
    request.offset = 20;
    try {
        runTask(repo->getFeedbacks(request));
        ADD_FAILURE() << "no failure";
    } catch (const ZArgumentError &error) {
        EXPECT_EQ(error.message(),
                  QStringLiteral("Offset pagination is not stable; provide the previous page cursor."));
    }
    // The log was cleared at the start, so an empty list shows that the refusal came before any
    // page call.
    EXPECT_TRUE(feedCalls().empty());
}

TEST_F(FeedbackRepositoryTest, EachFilterNarrowsThePageAsTheProcedureDoes)
{
    const QString bar = storeTable(restaurant, QStringLiteral("Bar"));
    // A category can be matched through the analysis as well as through tags: this row has no
    // tags, yet the food filter finds it. Its negative polarity also makes it issue evidence
    // despite a rating of 4.
    const Json negativeFood{{"categories", {{"food", {{"mentioned", true}, {"polarity", "negative"}}}}}};
    store(restaurant,
          Json::array(
              {Json{{"rating", 5}, {"comment", "great"}, {"tags", {"food"}}, {"created_at", "2026-03-07T10:00:00Z"}},
               Json{{"rating", 3},
                    {"comment", "ok"},
                    {"table_id", bar.toStdString()},
                    {"created_at", "2026-03-05T10:00:00Z"}},
               Json{{"rating", 4},
                    {"comment", "cold"},
                    {"ai_analysis", negativeFood},
                    {"created_at", "2026-03-04T10:00:00Z"}},
               Json{{"rating", 1},
                    {"comment", "bad"},
                    {"negative_tags", {"value"}},
                    {"table_id", bar.toStdString()},
                    {"created_at", "2026-03-01T10:00:00Z"}}}));
    // Each call starts from a fresh request, so filters do not pile up from one expectation to the
    // next. Four rows fit in one page, so no cursor is needed.
    const auto with = [&](auto change) {
        ZFeedbackRepository::PageRequest request = first();
        change(request);
        return comments(runTask(repo->getFeedbacks(request)).rows);
    };
    using R = ZFeedbackRepository::PageRequest;
    EXPECT_EQ(with([](R &) {}), (QStringList{"great", "ok", "cold", "bad"}));
    EXPECT_EQ(with([](R &r) { r.category = FeedbackCategory::food; }), (QStringList{"great", "cold"}));
    // "bad" counts through its negative tag or low rating, "cold" through its analysis.
    EXPECT_EQ(with([](R &r) { r.polarityScope = FeedbackPolarityScope::issueEvidence; }), (QStringList{"cold", "bad"}));
    EXPECT_EQ(with([](R &r) { r.polarityScope = FeedbackPolarityScope::neutralOnly; }), QStringList{"ok"});
    EXPECT_EQ(with([](R &r) { r.rating = 1; }), QStringList{"bad"});
    EXPECT_EQ(with([&](R &r) { r.tableId = bar; }), (QStringList{"ok", "bad"}));
    // A since bound given in local time goes out in UTC.
    EXPECT_EQ(with([](R &r) { r.since = ZInstant::parse(QStringLiteral("2026-03-05T10:00:00Z")).toLocal(); }),
              (QStringList{"great", "ok"}));
    EXPECT_EQ(feedCalls().back()["p_since"], "2026-03-05T10:00:00.000Z");
    // No stored row has rating 2, so the page is empty; the point is that three filters set
    // together all reach the call.
    EXPECT_EQ(with([](R &r) {
                  r.category = FeedbackCategory::atmosphere;
                  r.polarityScope = FeedbackPolarityScope::issueEvidence;
                  r.rating = 2;
              }),
              QStringList{});
    const Json last = feedCalls().back();
    EXPECT_EQ(last["p_category"], "atmosphere");
    EXPECT_EQ(last["p_polarity_scope"], "issueEvidence");
    EXPECT_EQ(last["p_rating"], 2);
}

TEST_F(FeedbackRepositoryTest, InstantsGoOutInUtcWithThreeOrSixFractionDigits)
{
    // Two hours come off for the +02:00 offset, 09:05 to 07:05, while the microseconds stay.
    EXPECT_EQ(ZFeedbackRepository::wireInstant(ZInstant::parse(QStringLiteral("2026-03-07T09:05:00.123456+02:00"))),
              QStringLiteral("2026-03-07T07:05:00.123456Z"));
    EXPECT_EQ(ZFeedbackRepository::wireInstant(ZInstant::parse(QStringLiteral("2026-03-07T09:05:00.120Z"))),
              QStringLiteral("2026-03-07T09:05:00.120Z"));
    // Whole seconds are padded to .000, and the trailing zero of .120 above is kept.
    EXPECT_EQ(ZFeedbackRepository::wireInstant(ZInstant::parse(QStringLiteral("2026-03-07T09:05:00Z"))),
              QStringLiteral("2026-03-07T09:05:00.000Z"));
}

TEST_F(FeedbackRepositoryTest, OneFeedbackByIdAndDeletionTouchOnlyTheOwnersRows)
{
    // ip_hash is stored with a value, so its absence from the model below means it was not
    // fetched, not that it was empty.
    const QStringList own =
        store(restaurant, Json::array({Json{{"rating", 4}, {"comment", "mine"}, {"ip_hash", "h"}}}));
    const QString mallory = createOwner(QStringLiteral("mallory@example.test"));
    const QString foreignRestaurant = insertRestaurant(mallory, QStringLiteral("Mallory's"));
    const QStringList foreign = store(foreignRestaurant, Json::array({Json{{"rating", 1}, {"comment", "secret"}}}));

    const std::optional<FeedbackModel> found = runTask(repo->getFeedbackById(own[0]));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->comment(), QStringLiteral("mine"));
    EXPECT_FALSE(found->ipHash()); // not read for the detail
    // Another owner's row looks the same as one that does not exist: no value, and no exception.
    EXPECT_FALSE(runTask(repo->getFeedbackById(foreign[0])));
    EXPECT_TRUE(runTask(repo->getFeedbacks({.restaurantId = foreignRestaurant})).rows.isEmpty());

    // An id from a route can never add a filter of its own.
    for (const QString &crafted :
         {own[0] + QStringLiteral("&id=neq.0"), QStringLiteral("x#y"), QStringLiteral("a+b")}) {
        // Unescaped, the '&' would start a second id filter, the '#' would cut the query off at a
        // fragment, and the '+' would arrive as a space. Clearing per round leaves exactly one
        // lookup to inspect.
        backend.clearRequestLog();
        // The backend finds no such row, or refuses the whole text as no id at all.
        try {
            EXPECT_FALSE(runTask(repo->getFeedbackById(crafted))) << crafted.toStdString();
        } catch (const std::exception &error) {
            // A refusal has to quote the crafted text in full, which shows it arrived as one
            // value.
            EXPECT_TRUE(QString::fromUtf8(error.what()).contains(QLatin1Char('"') + crafted + QLatin1Char('"')))
                << error.what();
        }
        // The query is examined as sent, before decoding. An escaped '&' stays inside its item
        // when split, while a raw one would yield two items starting with "id=".
        const Json lookups = backend.requestLog(QStringLiteral("/rest/v1/feedbacks"));
        ASSERT_EQ(lookups.size(), 1u) << crafted.toStdString();
        QStringList ids;
        for (const QString &item :
             QString::fromStdString(lookups[0]["query"].get<std::string>()).split(QLatin1Char('&'))) {
            if (item.startsWith(QStringLiteral("id=")))
                ids << item.mid(3);
        }
        // One id filter, the whole id in it, with no '+' that the server would read as a space.
        ASSERT_EQ(ids.size(), 1) << crafted.toStdString();
        EXPECT_FALSE(ids[0].contains(QLatin1Char('+'))) << ids[0].toStdString();
        // fromPercentEncoding leaves '+' alone, so the check above is needed besides this
        // comparison.
        EXPECT_EQ(QUrl::fromPercentEncoding(ids[0].toUtf8()), QStringLiteral("eq.") + crafted);
    }

    // Expects one particular error and message; an exception of another type escapes and fails the
    // test.
    const auto expectNotDeleted = [&](const QString &id) {
        try {
            runTask(repo->deleteFeedback(id));
            ADD_FAILURE() << "deleted " << id.toStdString();
        } catch (const ZStateError &error) {
            EXPECT_EQ(error.message(), QStringLiteral("Feedback could not be deleted."));
        }
    };
    expectNotDeleted(foreign[0]);
    // The error alone would not prove that the row survived, so it is read back.
    EXPECT_EQ(rows(QStringLiteral("/rest/v1/feedbacks?select=comment&id=eq.") + foreign[0]),
              (Json::array({Json{{"comment", "secret"}}})));
    runTask(repo->deleteFeedback(own[0]));
    EXPECT_FALSE(runTask(repo->getFeedbackById(own[0])));
    // Deleting twice is an error: a row already gone is reported just like a foreign one.
    expectNotDeleted(own[0]);
}

// A page row that cannot be read is left out of the page and counted; the page still counts as full by the rows it
// received, so the feed asks for the next one.
TEST_F(FeedbackRepositoryTest, APageRowThatCannotBeReadIsLeftOutAndCounted)
{
    // Rows 3 and 13 carry a year 0000 timestamp and row 8 an array as its comment, so 3 of the 20
    // are dropped and 17 remain.
    Json rows = Json::array();
    for (int i = 0; i < ZFeedbackRepository::pageSize; ++i)
        rows.push_back(Json{{"id", "f" + std::to_string(i)},
                            {"restaurant_id", restaurant.toStdString()},
                            {"rating", 3},
                            {"created_at", i % 10 == 3 ? "0000-06-15T00:00:00Z" : "2026-03-07T09:05:00Z"}});
    // A summary of the wrong type does not cost the row: f5 stays in the page and its summary
    // reads as empty.
    rows[5]["ai_analysis"] = Json{{"summary", 5}};
    rows[8]["comment"] = Json::array();
    backend.inject({.path = QStringLiteral("/rest/v1/rpc/feedback_feed_page"),
                    .status = 200,
                    .body = QByteArray::fromStdString(rows.dump()),
                    .times = 1});
    const ZRowList<FeedbackModel> page = runTask(repo->getFeedbacks(first()));
    EXPECT_EQ(page.rows.size(), ZFeedbackRepository::pageSize - 3);
    EXPECT_EQ(page.skipped, 3);
    EXPECT_EQ(page.received(), ZFeedbackRepository::pageSize);
    for (const FeedbackModel &feedback : page.rows)
        EXPECT_TRUE(feedback.id() != QLatin1String("f3") && feedback.id() != QLatin1String("f13")
                    && feedback.id() != QLatin1String("f8"));
    // Only f3 is dropped before it, so f5 moves from index 5 to 4 and the order is otherwise kept.
    EXPECT_EQ(page.rows[4].id(), QStringLiteral("f5"));
    EXPECT_EQ(page.rows[4].aiAnalysis()->summary(), QString());
}

TEST_F(FeedbackRepositoryTest, AReplyThatIsNoListFails)
{
    // Valid JSON, but an object where an array of rows is expected. It must raise an error and not
    // pass for an empty page.
    backend.inject({.path = QStringLiteral("/rest/v1/rpc/feedback_feed_page"),
                    .status = 200,
                    .body = R"({"id":"x"})",
                    .times = 1});
    EXPECT_THROW(runTask(repo->getFeedbacks(first())), ZFormatException);
    // The injected reply is used up, so the same repository now gets the real, empty feed: the
    // failure leaves nothing behind that blocks the next call.
    EXPECT_TRUE(runTask(repo->getFeedbacks(first())).rows.isEmpty());
}

} // namespace
