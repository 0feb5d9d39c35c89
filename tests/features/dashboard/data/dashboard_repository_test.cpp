#include "features/dashboard/data/dashboard_repository.h"

#include "data/supabase/supabase_data_source.h"
#include "platform/backend/backend_client.h"
#include "platform/errors/postgrest_exception.h"
#include "platform/errors/z_exception.h"
#include "platform/time/instant.h"
#include "providers/data_providers.h"

#include "support/app/counting_http_client.h"
#include "support/app/owner_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QUrlQuery>

#include <ctime>

using test_support::CountingHttpClient;
using test_support::Json;
using test_support::runTask;
using test_support::waitUntil;

namespace {

const char *const kCategories[] = {"food", "drinks", "service", "atmosphere", "value"};

// Feedback rows of a restaurant spread over the hours before `newest`, with ticks, comments and analyses that
// vary from row to row.
Json feedbackRows(const QString &restaurantId, int count, const ZInstant &newest)
{
    Json rows = Json::array();
    for (int i = 0; i < count; ++i) {
        Json row{{"restaurant_id", restaurantId.toStdString()},
                 {"rating", 1 + i % 5},
                 {"created_at", newest.addMicroseconds(-qint64(i) * 37'000'000).toIso8601String().toStdString()},
                 {"tags", Json::array({kCategories[i % 5]})},
                 {"negative_tags", i % 3 == 0 ? Json::array({kCategories[(i + 2) % 5]}) : Json::array()}};
        if (i % 4 != 0)
            row["comment"] = "Comment " + std::to_string(i % 17);
        if (i % 2 == 0) {
            row["ai_analysis"] = Json{{"summary", "s"},
                                      {"categories",
                                       {{kCategories[(i + 1) % 5],
                                         {{"mentioned", true},
                                          {"polarity", i % 6 == 0 ? "negative" : "mixed"},
                                          {"confidence", 0.1 * (i % 11)},
                                          {"evidence", "Quote " + std::to_string(i % 23)}}}}}};
        }
        rows.push_back(row);
    }
    return rows;
}

class DashboardRepositoryTest : public test_support::OwnerFixture {
protected:
    void SetUp() override
    {
        OwnerFixture::SetUp();
        owner = createOwner(QStringLiteral("owner@example.test"));
        app = &start();
        signIn(*app, QStringLiteral("owner@example.test"));
        repository = app->container().read(dashboardRepositoryProvider);
    }

    void insertFeedbacks(const Json &rows)
    {
        // In batches, as the guest page would add them over time.
        for (size_t first = 0; first < rows.size(); first += 500) {
            Json batch = Json::array();
            for (size_t i = first; i < std::min(rows.size(), first + 500); ++i)
                batch.push_back(rows[i]);
            ASSERT_EQ(backend.insertRows(QStringLiteral("feedbacks"), batch).size(), batch.size());
        }
    }

    // The statistics of every row of the restaurant computed in one pass, oldest first.
    DashboardStats onePass(const QString &restaurantId, DashboardPeriod period)
    {
        QList<FeedbackModel> feedbacks;
        for (int offset = 0;; offset += 1000) {
            const Json page =
                rows(QStringLiteral("/rest/v1/feedbacks?select=*&restaurant_id=eq.") + restaurantId
                     + QStringLiteral("&order=created_at.asc,id.asc&limit=1000&offset=") + QString::number(offset));
            for (const Json &row : page)
                feedbacks.append(FeedbackModel::fromJson(row));
            if (page.size() < 1000)
                break;
        }
        return DashboardStats::fromFeedbacks(feedbacks, period);
    }

    // The query parameters of the feedback reads so far.
    QList<QUrlQuery> feedbackQueries() const
    {
        QList<QUrlQuery> queries;
        for (const Json &entry : backend.requestLog(QStringLiteral("/rest/v1/feedbacks")))
            queries.append(QUrlQuery(QString::fromStdString(entry["query"].get<std::string>())));
        return queries;
    }

    QString owner;
    test_support::AppContainer *app = nullptr;
    std::shared_ptr<ZDashboardRepository> repository;
};

TEST_F(DashboardRepositoryTest, ReadsEveryRowInPagesOfAThousandAndComputesTheSameStatistics)
{
    const ZInstant now = ZInstant::nowUtc();
    struct Case {
        int rows;
        QStringList offsets;
    };
    const Case cases[] = {{999, {QStringLiteral("0")}},
                          {1000, {QStringLiteral("0"), QStringLiteral("1000")}},
                          {2500, {QStringLiteral("0"), QStringLiteral("1000"), QStringLiteral("2000")}}};
    // Another owner's feedback never counts.
    const QString other = createOwner(QStringLiteral("other@example.test"));
    insertFeedbacks(feedbackRows(insertRestaurant(other, QStringLiteral("Elsewhere")), 50, now));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rows);
        const QString restaurant = insertRestaurant(owner, QStringLiteral("Bistro ") + QString::number(c.rows));
        insertFeedbacks(feedbackRows(restaurant, c.rows, now));
        backend.clearRequestLog();
        const DashboardStats stats = runTask(repository->getDashboardStats(restaurant, DashboardPeriod::allTime));
        // Taken before the one-pass read below, whose own requests land in the same log.
        const QList<QUrlQuery> queries = feedbackQueries();
        EXPECT_EQ(stats.totalFeedbacks, c.rows);
        EXPECT_EQ(stats, onePass(restaurant, DashboardPeriod::allTime));

        QStringList offsets;
        for (const QUrlQuery &query : queries) {
            offsets.append(query.queryItemValue(QStringLiteral("offset"), QUrl::FullyDecoded));
            EXPECT_EQ(query.queryItemValue(QStringLiteral("limit"), QUrl::FullyDecoded), QStringLiteral("1000"));
            EXPECT_EQ(
                query.queryItemValue(QStringLiteral("select"), QUrl::FullyDecoded),
                QStringLiteral("id,restaurant_id,table_id,rating,comment,tags,negative_tags,ai_analysis,created_at"));
            EXPECT_EQ(query.queryItemValue(QStringLiteral("restaurant_id"), QUrl::FullyDecoded),
                      QStringLiteral("eq.") + restaurant);
            EXPECT_FALSE(query.hasQueryItem(QStringLiteral("created_at"))) << "all time has no lower bound";
            EXPECT_TRUE(query.queryItemValue(QStringLiteral("order"), QUrl::FullyDecoded)
                            .startsWith(QStringLiteral("created_at.asc")));
        }
        // The pages after the first are asked together: the backend may see them in any order.
        std::sort(offsets.begin(), offsets.end(),
                  [](const QString &a, const QString &b) { return a.toLongLong() < b.toLongLong(); });
        EXPECT_EQ(offsets, c.offsets);
    }
    EXPECT_TRUE(app->logged(QStringLiteral("ZDashboardRepository.getDashboardStats: total=2500")));
}

TEST_F(DashboardRepositoryTest, PeriodsAreRollingWindowsEndingNow)
{
    const QString restaurant = insertRestaurant(owner, QStringLiteral("Bistro"));
    const ZInstant now = ZInstant::nowUtc();
    const auto hoursAgo = [&](double hours) { return now.addMicroseconds(-qint64(hours * 3600e6)); };
    insertFeedbacks(Json::array({
        Json{{"restaurant_id", restaurant.toStdString()},
             {"rating", 5},
             {"created_at", hoursAgo(23.9).toIso8601String().toStdString()}},
        Json{{"restaurant_id", restaurant.toStdString()},
             {"rating", 1},
             {"created_at", hoursAgo(24.1).toIso8601String().toStdString()}},
        Json{{"restaurant_id", restaurant.toStdString()},
             {"rating", 3},
             {"created_at", hoursAgo(24.0 * 29.9).toIso8601String().toStdString()}},
        Json{{"restaurant_id", restaurant.toStdString()},
             {"rating", 3},
             {"created_at", hoursAgo(24.0 * 31).toIso8601String().toStdString()}},
    }));
    struct Case {
        DashboardPeriod period;
        int total;
        double hoursBack; // of the lower bound sent; 0: none
    };
    const Case cases[] = {{DashboardPeriod::daily, 1, 24.0},
                          {DashboardPeriod::weekly, 2, 24.0 * 7},
                          {DashboardPeriod::monthly, 3, 24.0 * 30},
                          {DashboardPeriod::allTime, 4, 0.0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(dashboardPeriodName(c.period).toStdString());
        backend.clearRequestLog();
        const DashboardStats stats = runTask(repository->getDashboardStats(restaurant, c.period));
        EXPECT_EQ(stats.totalFeedbacks, c.total);
        EXPECT_EQ(stats.period, c.period);
        const QList<QUrlQuery> queries = feedbackQueries();
        ASSERT_EQ(queries.size(), 1);
        const QString bound = queries[0].queryItemValue(QStringLiteral("created_at"), QUrl::FullyDecoded);
        if (c.hoursBack == 0.0) {
            EXPECT_TRUE(bound.isEmpty());
            continue;
        }
        ASSERT_TRUE(bound.startsWith(QStringLiteral("gte."))) << bound.toStdString();
        const ZInstant start = ZInstant::parse(bound.mid(4));
        EXPECT_TRUE(start.isUtc());
        EXPECT_TRUE(bound.endsWith(QLatin1Char('Z')));
        EXPECT_NEAR(double(now.microsecondsSinceEpoch() - start.microsecondsSinceEpoch()) / 3600e6, c.hoursBack, 0.01);
    }
}

TEST_F(DashboardRepositoryTest, TheNewestFiveOfAnyPeriodComeNewestFirst)
{
    const QString restaurant = insertRestaurant(owner, QStringLiteral("Bistro"));
    EXPECT_TRUE(runTask(repository->getRecentFeedbacks(restaurant)).isEmpty());
    const ZInstant now = ZInstant::nowUtc();
    Json rows = Json::array();
    for (int i = 0; i < 7; ++i) {
        // Two months back and older: outside every period but all time.
        rows.push_back(Json{
            {"restaurant_id", restaurant.toStdString()},
            {"rating", 1 + i % 5},
            {"comment", "Visit " + std::to_string(i)},
            {"created_at", now.addMicroseconds(-(60 + qint64(i)) * 86'400'000'000).toIso8601String().toStdString()}});
    }
    insertFeedbacks(rows);
    backend.clearRequestLog();
    const QList<nlohmann::json> recent = runTask(repository->getRecentFeedbacks(restaurant));
    ASSERT_EQ(recent.size(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(recent[i]["comment"], "Visit " + std::to_string(i));
        EXPECT_FALSE(recent[i].contains("ip_hash"));
        EXPECT_EQ(FeedbackModel::fromJson(recent[i]).restaurantId(), restaurant);
    }
    const QList<QUrlQuery> queries = feedbackQueries();
    ASSERT_EQ(queries.size(), 1);
    EXPECT_EQ(queries[0].queryItemValue(QStringLiteral("limit"), QUrl::FullyDecoded), QStringLiteral("5"));
    EXPECT_TRUE(queries[0]
                    .queryItemValue(QStringLiteral("order"), QUrl::FullyDecoded)
                    .startsWith(QStringLiteral("created_at.desc")));
    EXPECT_FALSE(queries[0].hasQueryItem(QStringLiteral("created_at")));
}

// Runs the test body with the machine's time zone set to `zone`, and restores it.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char *zone) : _previous(qgetenv("TZ")), _had(qEnvironmentVariableIsSet("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
    }
    ~ScopedTimeZone()
    {
        if (_had)
            qputenv("TZ", _previous);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    QByteArray _previous;
    bool _had;
};

TEST_F(DashboardRepositoryTest, TheTrendAveragesEachLocalDay)
{
    const ScopedTimeZone tokyo("Asia/Tokyo"); // nine hours ahead of UTC all year
    const QString restaurant = insertRestaurant(owner, QStringLiteral("Bistro"));
    EXPECT_TRUE(runTask(repository->getRatingTrend(restaurant, DashboardPeriod::allTime)).isEmpty());
    const auto row = [&](const char *createdAt, int rating) {
        return Json{{"restaurant_id", restaurant.toStdString()}, {"rating", rating}, {"created_at", createdAt}};
    };
    insertFeedbacks(Json::array({
        row("2024-05-01T14:30:00Z", 2), // 23:30 on 1 May in Tokyo
        row("2024-05-01T15:30:00Z", 3), // 00:30 on 2 May
        row("2024-05-02T01:00:00Z", 4), // 10:00 on 2 May
        row("2024-05-09T23:30:00Z", 5), // 08:30 on 10 May: a week later, no days in between
    }));
    backend.clearRequestLog();
    const QList<RatingTrendPoint> points = runTask(repository->getRatingTrend(restaurant, DashboardPeriod::allTime));
    EXPECT_EQ(points, (QList<RatingTrendPoint>{{QStringLiteral("2024-05-01"), 2.0, 1},
                                               {QStringLiteral("2024-05-02"), 3.5, 2},
                                               {QStringLiteral("2024-05-10"), 5.0, 1}}));
    const QList<QUrlQuery> queries = feedbackQueries();
    ASSERT_EQ(queries.size(), 1);
    EXPECT_EQ(queries[0].queryItemValue(QStringLiteral("select"), QUrl::FullyDecoded),
              QStringLiteral("rating,created_at"));
    EXPECT_EQ(queries[0].queryItemValue(QStringLiteral("offset"), QUrl::FullyDecoded), QStringLiteral("0"));
    EXPECT_TRUE(app->logged(QStringLiteral("ZDashboardRepository.getRatingTrend: points=3")));
    // Those rows are long past: the weekly trend has none of them.
    EXPECT_TRUE(runTask(repository->getRatingTrend(restaurant, DashboardPeriod::weekly)).isEmpty());
}

TEST_F(DashboardRepositoryTest, PagesAfterTheFirstAreAskedTogetherAndFoldedInTheirOrder)
{
    const ScopedTimeZone utc("UTC");
    const QString restaurant = insertRestaurant(owner, QStringLiteral("Bistro"));
    // Page p holds the rows of day p alone, so a page folded out of turn would put its day out of place.
    const ZInstant firstDay = ZInstant::parse(QStringLiteral("2025-03-01T08:00:00Z"));
    Json rows = Json::array();
    for (int i = 0; i < 4500; ++i) {
        rows.push_back(
            Json{{"restaurant_id", restaurant.toStdString()},
                 {"rating", 1 + (i / 1000) % 5},
                 {"created_at", firstDay.addMicroseconds(qint64(i / 1000) * 86'400'000'000 + qint64(i) * 1000)
                                    .toIso8601String()
                                    .toStdString()}});
    }
    insertFeedbacks(rows);
    backend.clearRequestLog();
    // The second page comes last: the first goes through untouched, the second waits.
    backend.inject({.path = QStringLiteral("/rest/v1/feedbacks"), .times = 1});
    backend.inject({.path = QStringLiteral("/rest/v1/feedbacks"), .delayMs = 1500, .times = 1});
    const QList<RatingTrendPoint> points = runTask(repository->getRatingTrend(restaurant, DashboardPeriod::allTime));
    EXPECT_EQ(points, (QList<RatingTrendPoint>{{QStringLiteral("2025-03-01"), 1.0, 1000},
                                               {QStringLiteral("2025-03-02"), 2.0, 1000},
                                               {QStringLiteral("2025-03-03"), 3.0, 1000},
                                               {QStringLiteral("2025-03-04"), 4.0, 1000},
                                               {QStringLiteral("2025-03-05"), 5.0, 500}}));
    QStringList offsets;
    for (const QUrlQuery &query : feedbackQueries())
        offsets.append(query.queryItemValue(QStringLiteral("offset")));
    // The count of the first page planned the rest: no page beyond the short one was asked.
    offsets.sort();
    EXPECT_EQ(offsets, (QStringList{QStringLiteral("0"), QStringLiteral("1000"), QStringLiteral("2000"),
                                    QStringLiteral("3000"), QStringLiteral("4000")}));

    // The statistics read the same way and fold the same rows as one pass over them.
    backend.inject({.path = QStringLiteral("/rest/v1/feedbacks"), .times = 1});
    backend.inject({.path = QStringLiteral("/rest/v1/feedbacks"), .delayMs = 1500, .times = 1});
    EXPECT_EQ(runTask(repository->getDashboardStats(restaurant, DashboardPeriod::allTime)),
              onePass(restaurant, DashboardPeriod::allTime));
}

// A late page holds up no request: the pages after it are asked as the answers beside it come in, up to eight
// pages behind the one the fold waits for, so that four requests stay out while four answers wait to be folded.
TEST_F(DashboardRepositoryTest, ALatePageHoldsUpTheFoldButNotTheRequestsAfterIt)
{
    const QString restaurant = insertRestaurant(owner, QStringLiteral("Bistro"));
    const ZInstant newest = ZInstant::parse(QStringLiteral("2025-03-01T08:00:00Z"));
    Json rows = Json::array();
    for (int i = 0; i < 13500; ++i) {
        rows.push_back(Json{{"restaurant_id", restaurant.toStdString()},
                            {"rating", 1 + i % 5},
                            {"created_at", newest.addMicroseconds(-qint64(i) * 1000).toIso8601String().toStdString()}});
    }
    insertFeedbacks(rows);
    const auto askedOffsets = [&] {
        QList<int> offsets;
        for (const QUrlQuery &query : feedbackQueries())
            offsets.append(query.queryItemValue(QStringLiteral("offset")).toInt());
        std::sort(offsets.begin(), offsets.end());
        return offsets;
    };
    const DashboardStats expected = onePass(restaurant, DashboardPeriod::allTime);
    backend.clearRequestLog();
    const int late = backend.inject({.path = QStringLiteral("/rest/v1/feedbacks"),
                                     .queryContains = QStringLiteral("offset=1000&"),
                                     .times = 1,
                                     .held = true});
    const auto context = app->dataSource().client().context();
    const auto counting = std::make_shared<CountingHttpClient>(context->transport);
    context->transport = counting;
    QCoro::Task<DashboardStats> reading = repository->getDashboardStats(restaurant, DashboardPeriod::allTime);
    // The second page waits; the third comes in and asks the sixth, and so on until eight pages wait behind the
    // second.
    const QList<int> window{0, 1000, 2000, 3000, 4000, 5000, 6000, 7000, 8000, 9000};
    ASSERT_TRUE(waitUntil([&] { return askedOffsets() == window && counting->counts().waiting == 1; }))
        << "asked " << ::testing::PrintToString(askedOffsets()) << ", waiting " << counting->counts().waiting;
    // The answers that came in ask for no more while the second page holds the fold up.
    for (int turn = 0; turn < 50; ++turn)
        QCoreApplication::processEvents();
    EXPECT_EQ(askedOffsets(), window);
    backend.release(late);
    EXPECT_EQ(runTask(std::move(reading)), expected);
    EXPECT_EQ(askedOffsets(),
              (QList<int>{0, 1000, 2000, 3000, 4000, 5000, 6000, 7000, 8000, 9000, 10000, 11000, 12000, 13000}));
}

TEST_F(DashboardRepositoryTest, AFailedPageFailsTheWholeRead)
{
    const QString restaurant = insertRestaurant(owner, QStringLiteral("Bistro"));
    insertFeedbacks(feedbackRows(restaurant, 10, ZInstant::nowUtc()));
    backend.inject({.path = QStringLiteral("/rest/v1/feedbacks"),
                    .status = 500,
                    .body = R"({"code":"XX000","message":"boom"})",
                    .times = 2});
    EXPECT_THROW(runTask(repository->getDashboardStats(restaurant, DashboardPeriod::weekly)), PostgrestException);
    EXPECT_THROW(runTask(repository->getRatingTrend(restaurant, DashboardPeriod::weekly)), PostgrestException);
    EXPECT_EQ(runTask(repository->getDashboardStats(restaurant, DashboardPeriod::weekly)).totalFeedbacks, 10);

    // A later page that fails fails the read as well, while the pages beside it were fine.
    insertFeedbacks(feedbackRows(restaurant, 2500, ZInstant::nowUtc()));
    backend.inject({.path = QStringLiteral("/rest/v1/feedbacks"), .times = 1});
    backend.inject({.path = QStringLiteral("/rest/v1/feedbacks"),
                    .status = 500,
                    .body = R"({"code":"XX000","message":"boom"})",
                    .times = 1});
    EXPECT_THROW(runTask(repository->getDashboardStats(restaurant, DashboardPeriod::weekly)), PostgrestException);
    EXPECT_EQ(runTask(repository->getDashboardStats(restaurant, DashboardPeriod::weekly)).totalFeedbacks, 2510);
}

// Pages folded apart on worker threads and appended in turn: rows that cannot be read, on any page, are left out
// of every figure and counted once each, and the rest give the statistics of one pass over them.
TEST_F(DashboardRepositoryTest, RowsThatCannotBeReadOnLaterPagesAreCountedAndTheRestFoldedInTurn)
{
    const QString restaurant = insertRestaurant(owner, QStringLiteral("Bistro"));
    insertFeedbacks(feedbackRows(restaurant, 2500, ZInstant::nowUtc()));
    const QString columns =
        QStringLiteral("id,restaurant_id,table_id,rating,comment,tags,negative_tags,ai_analysis,created_at");
    const auto page = [&](int offset) {
        return rows(QStringLiteral("/rest/v1/feedbacks?select=") + columns + QStringLiteral("&restaurant_id=eq.")
                    + restaurant + QStringLiteral("&order=created_at.asc,id.asc&limit=1000&offset=")
                    + QString::number(offset));
    };
    Json second = page(1000);
    Json third = page(2000);
    ASSERT_EQ(second.size(), 1000u);
    ASSERT_EQ(third.size(), 500u);
    second[0]["rating"] = "4";
    second[999].erase("created_at");
    third[250] = Json::array();
    backend.inject({.path = QStringLiteral("/rest/v1/feedbacks"),
                    .queryContains = QStringLiteral("offset=1000&"),
                    .status = 200,
                    .body = QByteArray::fromStdString(second.dump()),
                    .times = 1});
    backend.inject({.path = QStringLiteral("/rest/v1/feedbacks"),
                    .queryContains = QStringLiteral("offset=2000&"),
                    .status = 200,
                    .body = QByteArray::fromStdString(third.dump()),
                    .times = 1});
    QList<FeedbackModel> readable;
    for (const Json &list : {page(0), second, third}) {
        for (const Json &row : list) {
            if (row.is_object() && row["rating"].is_number() && row.contains("created_at"))
                readable.append(FeedbackModel::fromJson(row));
        }
    }
    ASSERT_EQ(readable.size(), 2497);
    DashboardStats expected = DashboardStats::fromFeedbacks(readable, DashboardPeriod::allTime);
    expected.skippedFeedbacks = 3;
    EXPECT_EQ(runTask(repository->getDashboardStats(restaurant, DashboardPeriod::allTime)), expected);
}

// Rows the table would not send in its own shape are still read, as each row says, and a row that cannot be read
// is left out and counted.
TEST_F(DashboardRepositoryTest, RowsOfAnotherShapeAreReadAsTheySay)
{
    const QString restaurant = insertRestaurant(owner, QStringLiteral("Bistro"));
    const QByteArray rows = R"([{"id":"a","restaurant_id":"r","rating":4,"created_at":"2026-01-05T12:00:00Z"},)"
                            R"({"id":"b","restaurant_id":"r","rating":2.9,"created_at":"2026-01-05T13:00:00Z",)"
                            R"("mood":"fine","tags":["food"]}])";
    backend.inject({.path = QStringLiteral("/rest/v1/feedbacks"), .status = 200, .body = rows, .times = 1});
    const DashboardStats stats = runTask(repository->getDashboardStats(restaurant, DashboardPeriod::allTime));
    EXPECT_EQ(stats.totalFeedbacks, 2);
    EXPECT_EQ(stats.averageRating, 3.0);
    EXPECT_EQ(stats.totalTagSelections, 1);

    // A row whose rating is no number is in none of the figures; the statistics say how many such rows there were.
    backend.inject({.path = QStringLiteral("/rest/v1/feedbacks"),
                    .status = 200,
                    .body = R"([{"id":"a","restaurant_id":"r","rating":"4","created_at":"2026-01-05T12:00:00Z"},)"
                            R"({"id":"b","restaurant_id":"r","rating":5,"created_at":"2026-01-05T12:00:00Z"}])",
                    .times = 1});
    const DashboardStats odd = runTask(repository->getDashboardStats(restaurant, DashboardPeriod::allTime));
    EXPECT_EQ(odd.totalFeedbacks, 1);
    EXPECT_EQ(odd.averageRating, 5.0);
    EXPECT_EQ(odd.skippedFeedbacks, 1);
}

} // namespace
