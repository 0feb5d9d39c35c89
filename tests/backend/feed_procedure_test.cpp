/*
 * Tests the feedback_feed_page procedure over HTTP: how it pages through a restaurant's feedback,
 * and which rows each polarity scope lets through. Each test creates its own owner and restaurant,
 * inserts rows straight into the table and calls the procedure as that owner through one helper
 * with a page size of 20. The cursor is the created_at and id of the last row received, and a null
 * pair asks for the first page.
 */
#include "backend_test_support.h"

#include <set>

namespace backend_tests {
namespace {

class FeedProcedure : public BackendTest {
protected:
    // The cursor takes two values because created_at alone cannot tell apart rows that share an
    // instant. With the default arguments no scope, category or start time narrows the result.
    Json page(const BackendSession &owner, const QString &restaurant, const Json &cursorAt, const Json &cursorId,
              const Json &scope = "all", const Json &category = nullptr, const Json &since = nullptr)
    {
        const Json body{{"p_restaurant_id", restaurant.toStdString()},
                        {"p_category", category},
                        {"p_polarity_scope", scope},
                        {"p_rating", nullptr},
                        {"p_table_id", nullptr},
                        {"p_since", since},
                        {"p_cursor_created_at", cursorAt},
                        {"p_cursor_id", cursorId},
                        {"p_limit", 20}};
        const BackendResponse reply = server().rest("POST", "/rest/v1/rpc/feedback_feed_page", body, owner.accessToken);
        EXPECT_EQ(reply.status, 200) << reply.body.toStdString();
        return reply.json();
    }
};

TEST_F(FeedProcedure, PagesThroughTiesWithoutRepeatsOrGaps)
{
    const BackendSession owner = newOwner("feed@example.test");
    const QString restaurant = createRestaurant(owner, "Feed");
    Json rows = Json::array();
    // Rows 30 to 37 fall a day after the shared instant and rows 38 to 44 a day before it.
    // Whichever end the feed starts from, the first page of 20 therefore ends inside the run of 30
    // equal times, where only the id can decide what comes next.
    for (int i = 0; i < 45; ++i) {
        // 30 rows share one instant (with microseconds); the others are spread around it.
        std::string at =
            i < 30 ? "2026-03-07T09:05:00.123456+00:00"
                   : "2026-03-0" + std::to_string(i < 38 ? 8 : 6) + "T10:00:00." + std::to_string(100000 + i) + "Z";
        rows.push_back(Json{{"restaurant_id", restaurant.toStdString()}, {"rating", 1 + i % 5}, {"created_at", at}});
    }
    ASSERT_EQ(server().insertRows("feedbacks", rows).size(), 45u);

    std::vector<std::string> seen;
    Json cursorAt = nullptr;
    Json cursorId = nullptr;
    std::vector<std::size_t> sizes;
    // 45 rows make pages of 20, 20 and 5; the fourth round asks past the last row and must get an
    // empty page.
    for (int round = 0; round < 4; ++round) {
        const Json items = page(owner, restaurant, cursorAt, cursorId);
        sizes.push_back(items.size());
        if (items.empty()) {
            break;
        }
        for (const Json &item : items) {
            seen.push_back(item["id"]);
        }
        // The client sends the cursor in UTC with "Z" and six fraction digits.
        std::string last = items.back()["created_at"];
        // Relies on the reply giving the time with a "+00:00" offset: without one, find would
        // return npos and replace would throw.
        last.replace(last.find("+00:00"), 6, "Z");
        cursorAt = last;
        cursorId = items.back()["id"];
    }
    EXPECT_EQ(sizes, (std::vector<std::size_t>{20, 20, 5, 0}));
    // 45 distinct ids among 45 received rows means that none was repeated and none left out.
    EXPECT_EQ(std::set<std::string>(seen.begin(), seen.end()).size(), 45u);
    EXPECT_EQ(seen.size(), 45u);
}

TEST_F(FeedProcedure, ScopesFollowRatingsOrTheCategorySignals)
{
    const BackendSession owner = newOwner("scopes@example.test");
    const QString restaurant = createRestaurant(owner, "Scopes");
    // The three analyses cover a mentioned complaint, a mentioned mixed opinion, and a negative
    // polarity on a category that is not mentioned, which must not count as a signal.
    const Json negativeFood{{"summary", ""},
                            {"categories", {{"food", {{"mentioned", true}, {"polarity", "negative"}}}}}};
    const Json mixedService{{"summary", ""},
                            {"categories", {{"service", {{"mentioned", true}, {"polarity", "mixed"}}}}}};
    const Json unmentioned{{"summary", ""},
                           {"categories", {{"food", {{"mentioned", false}, {"polarity", "negative"}}}}}};
    const std::string r = restaurant.toStdString();
    const Json rows = server().insertRows(
        "feedbacks",
        Json::array({Json{{"restaurant_id", r}, {"rating", 5}, {"comment", "a"}, {"tags", {"food"}}},
                     Json{{"restaurant_id", r}, {"rating", 3}, {"comment", "b"}, {"ai_analysis", mixedService}},
                     Json{{"restaurant_id", r}, {"rating", 4}, {"comment", "c"}, {"ai_analysis", negativeFood}},
                     Json{{"restaurant_id", r}, {"rating", 1}, {"comment", "d"}, {"negative_tags", {"value"}}},
                     Json{{"restaurant_id", r}, {"rating", 2}, {"comment", "e"}, {"ai_analysis", unmentioned}}}));
    ASSERT_EQ(rows.size(), 5u);
    const auto comments = [](const Json &items) {
        std::set<std::string> out;
        for (const Json &item : items) {
            out.insert(item["comment"].get<std::string>());
        }
        return out;
    };
    using Set = std::set<std::string>;
    // Without a category, the positive, neutral and negative scopes go by rating alone: 4 and 5,
    // then 3, then 1 and 2. So "c", rated 4, is positive in spite of its negative analysis.
    // issueEvidence goes by signals instead: "b" and "c" qualify through their analysis and "d"
    // through its negative tag, while "e" stays out although it is rated 2.
    const struct {
        const char *scope;
        // Null leaves the category filter off. With a category set, the signal for that category
        // replaces the rating: for food, "c" moves from positive to negative. A mixed signal
        // counts both as neutral and as issue evidence, as "b" does for service.
        Json category;
        Set expected;
    } cases[] = {
        {"all", nullptr, Set{"a", "b", "c", "d", "e"}},
        {"positiveOnly", nullptr, Set{"a", "c"}},
        {"neutralOnly", nullptr, Set{"b"}},
        {"negativeOnly", nullptr, Set{"d", "e"}},
        {"issueEvidence", nullptr, Set{"b", "c", "d"}},
        {"all", "food", Set{"a", "c"}},
        {"positiveOnly", "food", Set{"a"}},
        {"negativeOnly", "food", Set{"c"}},
        {"issueEvidence", "food", Set{"c"}},
        {"neutralOnly", "service", Set{"b"}},
        {"issueEvidence", "service", Set{"b"}},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(comments(page(owner, restaurant, nullptr, nullptr, c.scope, c.category)), c.expected)
            << c.scope << " " << c.category.dump();
    }
    // A parameter name the procedure does not have means that no matching function is found, which
    // PostgREST reports as PGRST202 with a 404.
    const BackendResponse unknown = server().rest("POST", "/rest/v1/rpc/feedback_feed_page",
                                                  Json{{"p_restaurant_id", r}, {"p_extra", 1}}, owner.accessToken);
    EXPECT_EQ(unknown.status, 404);
    EXPECT_EQ(unknown.json().value("code", ""), "PGRST202");
}

} // namespace
} // namespace backend_tests
