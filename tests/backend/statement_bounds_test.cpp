#include "backend_test_support.h"

#include "rest_service.h"

#include <QByteArray>

#include <set>
#include <string>
#include <vector>

// What one read may cost the server: its time (a statement past the time bound is stopped as the hosted database
// stops one past its statement timeout) and the bytes of its answer (a page ends past the byte bound).
namespace backend_tests {
namespace {

class StatementBounds : public BackendTest {
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        owner = newOwner("reader@example.test");
        restaurant = createRestaurant(owner, "Reader's");
    }

    // Stores rows with the service key, `perRequest` rows a request, without reading them back.
    void store(const Json &row, int count, int perRequest = static_cast<int>(backend::kMaxWriteRows))
    {
        for (int done = 0; done < count;) {
            Json rows = Json::array();
            for (int i = 0; i < perRequest && done < count; ++i, ++done) {
                Json numbered = row;
                if (numbered.contains("comment")) {
                    numbered["comment"] = numbered["comment"].get<std::string>() + std::to_string(done);
                }
                rows.push_back(numbered);
            }
            const BackendResponse stored = server().serviceRest("POST", "/rest/v1/feedbacks", rows);
            ASSERT_EQ(stored.status, 201) << stored.body.left(300).toStdString();
        }
    }

    BackendResponse call(const char *function, const Json &body)
    {
        return server().rest("POST", QString("/functions/v1/") + function, body, owner.accessToken);
    }

    BackendSession owner;
    QString restaurant;
};

// Every read that grows with the owner's rows (a page far into a sorted list, the feed of a scope that few rows
// match, the issue theme and the weekly summary of a period) is stopped past the time bound and answered 57014,
// and the weekly summary then writes nothing; within the bound the same reads are answered.
TEST_F(StatementBounds, AReadPastTheTimeBoundIsStoppedAsTheStatementTimeoutStopsIt)
{
    const std::string r = restaurant.toStdString();
    store(Json{{"restaurant_id", r},
               {"rating", 1},
               {"comment", "The waiter kept us waiting "},
               {"negative_tags", Json::array({"service"})},
               {"tags", Json::array({"food", "drinks"})}},
          10000);
    const auto reads = [&] {
        return std::vector<std::pair<const char *, BackendResponse>>{
            {"a page far into a sorted list",
             server().rest("GET", "/rest/v1/feedbacks?select=id&order=comment.asc&offset=9990&limit=10", nullptr,
                           owner.accessToken)},
            {"the feed of a scope no row matches",
             server().rest("POST", "/rest/v1/rpc/feedback_feed_page",
                           Json{{"p_restaurant_id", r}, {"p_polarity_scope", "positiveOnly"}}, owner.accessToken)},
            {"the issue theme",
             call("dashboard-issue-theme",
                  Json{{"restaurantId", r}, {"period", "allTime"}, {"category", "service"}, {"fingerprint", "f"}})},
            {"the weekly summary", call("summary-generate-weekly-trigger", Json{{"restaurantId", r}})},
        };
    };

    server().setConfig(Json{{"statement_timeout_ms", 1}});
    for (const auto &[what, reply] : reads()) {
        EXPECT_EQ(reply.status, 500) << what << ": " << reply.body.left(300).toStdString();
        EXPECT_EQ(reply.json().value("code", ""), "57014") << what;
        EXPECT_EQ(reply.json().value("message", ""), "canceling statement due to statement timeout") << what;
    }
    EXPECT_TRUE(server().serviceRest("GET", "/rest/v1/ai_summaries?select=id").json().empty());

    server().setConfig(Json{{"statement_timeout_ms", 60000}});
    for (const auto &[what, reply] : reads()) {
        EXPECT_EQ(reply.status, 200) << what << ": " << reply.body.left(300).toStdString();
    }
    EXPECT_EQ(server().serviceRest("GET", "/rest/v1/ai_summaries?select=id").json().size(), 1u);
}

// A page of large rows ends after the row that takes its answer past the byte bound; its Content-Range says which
// rows it holds, and the pages from there on hold the others, each row once.
TEST_F(StatementBounds, APageEndsPastTheByteBoundAndTheNextPageGoesOnFromThere)
{
    server().setConfig(Json{{"answer_bytes", 1024 * 1024}});
    // About 265 KB a row: a large JSON column and a long comment; four rows take a page past the bound.
    const int rows = 10;
    store(Json{{"restaurant_id", restaurant.toStdString()},
               {"rating", 2},
               {"tags", std::string(255000, 'x')},
               {"comment", std::string(9990, 'c')}},
          rows);

    std::set<std::string> seen;
    std::vector<std::size_t> pages;
    for (long long offset = 0; offset < rows;) {
        const BackendResponse page = server().rest(
            "GET", "/rest/v1/feedbacks?select=*&order=created_at.asc,id.asc&offset=" + QString::number(offset), nullptr,
            owner.accessToken, {{"Prefer", "count=exact"}});
        EXPECT_EQ(page.status, 206);
        const Json got = page.json();
        ASSERT_TRUE(got.is_array() && !got.empty()) << page.body.left(300).toStdString();
        EXPECT_EQ(page.header("Content-Range"), QByteArray::number(offset) + "-"
                                                    + QByteArray::number(offset + qint64(got.size()) - 1) + "/"
                                                    + QByteArray::number(rows));
        for (const Json &feedback : got) {
            EXPECT_TRUE(seen.insert(feedback["id"].get<std::string>()).second);
        }
        pages.push_back(got.size());
        offset += static_cast<long long>(got.size());
    }
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(rows));
    EXPECT_EQ(pages, (std::vector<std::size_t>{4, 4, 2}));
}

} // namespace
} // namespace backend_tests
