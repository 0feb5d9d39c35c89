#include "backend_test_support.h"

namespace backend_tests {
namespace {

class RestInterface : public BackendTest {};

TEST_F(RestInterface, RequestsWithoutApiKeyAreRefused)
{
    const BackendResponse missing = server().request("GET", "/rest/v1/app_urls?select=*");
    EXPECT_EQ(missing.status, 401);
    EXPECT_EQ(missing.json().value("message", ""), "No API key found in request");
    const BackendResponse wrong = server().request("GET", "/rest/v1/app_urls?select=*", {}, {{"apikey", "nope"}});
    EXPECT_EQ(wrong.status, 401);
    EXPECT_EQ(wrong.json().value("message", ""), "Invalid API key");
    // Public tables need only the anonymous key.
    EXPECT_EQ(server().rest("GET", "/rest/v1/app_versions?select=*").status, 200);
}

TEST_F(RestInterface, FiltersOrdersPagesAndCounts)
{
    const BackendSession owner = newOwner("filters@example.test");
    const QString restaurant = createRestaurant(owner, "Filters");
    Json rows = Json::array();
    for (int i = 0; i < 12; ++i) {
        char at[64];
        std::snprintf(at, sizeof at, "2026-01-%02dT10:00:00.%06d+00:00", 1 + i, 100000 + i);
        rows.push_back(Json{{"restaurant_id", restaurant.toStdString()},
                            {"rating", 1 + i % 5},
                            {"created_at", at},
                            {"comment", i % 3 == 0 ? Json(nullptr) : Json("c" + std::to_string(i))}});
    }
    ASSERT_EQ(server().insertRows("feedbacks", rows).size(), 12u);
    const QString base = "/rest/v1/feedbacks?select=rating,created_at&restaurant_id=eq." + restaurant;

    // Repeated filters on one column narrow the range; the "+" of the offset travels encoded.
    const BackendResponse range = server().rest("GET",
                                                base + "&created_at=gte." + enc("2026-01-03T00:00:00+00:00")
                                                    + "&created_at=lte.2026-01-05T23:59:59Z" + "&order=created_at.asc",
                                                nullptr, owner.accessToken);
    ASSERT_EQ(range.status, 200);
    ASSERT_EQ(range.json().size(), 3u);
    EXPECT_EQ(range.json()[0]["created_at"], "2026-01-03T10:00:00.100002+00:00");

    const BackendResponse in =
        server().rest("GET", base + "&rating=in.(1,5)&order=rating.desc,created_at.asc", nullptr, owner.accessToken);
    ASSERT_EQ(in.json().size(), 5u);
    EXPECT_EQ(in.json()[0]["rating"], 5);
    EXPECT_EQ(in.json()[4]["rating"], 1);

    // Nulls placement follows the order option.
    const BackendResponse nullsFirst = server().rest(
        "GET", "/rest/v1/feedbacks?select=comment&restaurant_id=eq." + restaurant + "&order=comment.asc.nullsfirst",
        nullptr, owner.accessToken);
    EXPECT_TRUE(nullsFirst.json()[0]["comment"].is_null());
    const BackendResponse nullsLast = server().rest(
        "GET", "/rest/v1/feedbacks?select=comment&restaurant_id=eq." + restaurant + "&order=comment.asc.nullslast",
        nullptr, owner.accessToken);
    EXPECT_TRUE(nullsLast.json()[11]["comment"].is_null());
    EXPECT_FALSE(nullsLast.json()[0]["comment"].is_null());

    // Paging by limit/offset and by Range, with exact counts.
    const BackendResponse page = server().rest("GET", base + "&order=created_at.asc&limit=5&offset=10", nullptr,
                                               owner.accessToken, {{"Prefer", "count=exact"}});
    EXPECT_EQ(page.status, 206);
    EXPECT_EQ(page.json().size(), 2u);
    EXPECT_EQ(page.header("content-range"), "10-11/12");
    const BackendResponse count =
        server().rest("GET", base + "&limit=0", nullptr, owner.accessToken, {{"Prefer", "count=exact"}});
    EXPECT_EQ(count.header("content-range"), "*/12");
    const BackendResponse beyond =
        server().rest("GET", base + "&offset=20", nullptr, owner.accessToken, {{"Prefer", "count=exact"}});
    EXPECT_EQ(beyond.status, 416);
    EXPECT_EQ(beyond.json().value("code", ""), "PGRST103");
}

TEST_F(RestInterface, SingleObjectNeedsExactlyOneRow)
{
    const BackendSession owner = newOwner("single@example.test");
    createRestaurant(owner, "One");
    const QList<QPair<QByteArray, QByteArray>> object{{"Accept", "application/vnd.pgrst.object+json"}};
    const BackendResponse one =
        server().rest("GET", "/rest/v1/restaurants?select=name", nullptr, owner.accessToken, object);
    EXPECT_EQ(one.status, 200);
    EXPECT_EQ(one.json(), (Json{{"name", "One"}}));
    createRestaurant(owner, "Two");
    const BackendResponse two =
        server().rest("GET", "/rest/v1/restaurants?select=name", nullptr, owner.accessToken, object);
    EXPECT_EQ(two.status, 406);
    EXPECT_EQ(two.json().value("code", ""), "PGRST116");

    // A write that would touch two rows under the object Accept is rolled back.
    const BackendResponse patch =
        server().rest("PATCH", "/rest/v1/restaurants?select=*", Json{{"name", "Same"}}, owner.accessToken,
                      {{"Accept", "application/vnd.pgrst.object+json"}, {"Prefer", "return=representation"}});
    EXPECT_EQ(patch.status, 406);
    const BackendResponse names =
        server().rest("GET", "/rest/v1/restaurants?select=name&order=name.asc", nullptr, owner.accessToken);
    EXPECT_EQ(names.json(), (Json{{{"name", "One"}}, {{"name", "Two"}}}));
}

TEST_F(RestInterface, UpsertMergesOnlyTheNamedColumns)
{
    const BackendSession owner = newOwner("upsert@example.test");
    const QList<QPair<QByteArray, QByteArray>> upsert{{"Prefer", "resolution=merge-duplicates,return=representation"},
                                                      {"Accept", "application/vnd.pgrst.object+json"}};
    const QString path = "/rest/v1/user_settings?on_conflict=user_id&select=*";
    const BackendResponse created = server().rest("POST", path,
                                                  Json{{"user_id", owner.userId.toStdString()},
                                                       {"language", "de-DE"},
                                                       {"updated_at", "2026-03-01T10:00:00.000Z"}},
                                                  owner.accessToken, upsert);
    ASSERT_EQ(created.status, 201) << created.body.toStdString();
    EXPECT_EQ(created.json()["language"], "de-DE");
    EXPECT_EQ(created.json()["critical_rating_threshold"], 2);
    EXPECT_EQ(created.json()["updated_at"], "2026-03-01T10:00:00+00:00");

    const BackendResponse merged = server().rest("POST", path,
                                                 Json{{"user_id", owner.userId.toStdString()},
                                                      {"critical_rating_threshold", 4},
                                                      {"updated_at", "2026-03-02T10:00:00.5Z"}},
                                                 owner.accessToken, upsert);
    EXPECT_EQ(merged.status, 200);
    EXPECT_EQ(merged.json()["language"], "de-DE");
    EXPECT_EQ(merged.json()["critical_rating_threshold"], 4);
    EXPECT_EQ(merged.json()["updated_at"], "2026-03-02T10:00:00.5+00:00");

    // Minutes sent as digits in a text are the integer column's number, as the hosted database stores them.
    const BackendResponse text =
        server().serviceRest("PATCH", "/rest/v1/user_settings?user_id=eq." + owner.userId,
                             Json{{"weekly_summary_time_minutes", "600"}}, {{"Prefer", "return=representation"}});
    EXPECT_EQ(text.json()[0]["weekly_summary_time_minutes"], 600);
}

TEST_F(RestInterface, DeleteAnswersWithTheDeletedRows)
{
    const BackendSession owner = newOwner("delete@example.test");
    const QString restaurant = createRestaurant(owner, "Del");
    const Json rows = server().insertRows(
        "feedbacks", Json::array({Json{{"restaurant_id", restaurant.toStdString()}, {"rating", 3}}}));
    const QString id = QString::fromStdString(rows[0]["id"].get<std::string>());
    const QList<QPair<QByteArray, QByteArray>> representation{{"Prefer", "return=representation"}};
    const BackendResponse first = server().rest("DELETE", "/rest/v1/feedbacks?id=eq." + id + "&select=id", nullptr,
                                                owner.accessToken, representation);
    EXPECT_EQ(first.status, 200);
    EXPECT_EQ(first.json(), (Json::array({Json{{"id", id.toStdString()}}})));
    const BackendResponse again = server().rest("DELETE", "/rest/v1/feedbacks?id=eq." + id + "&select=id", nullptr,
                                                owner.accessToken, representation);
    EXPECT_EQ(again.json(), Json::array());
    const BackendResponse minimal =
        server().rest("DELETE", "/rest/v1/restaurant_tables?id=eq." + id, nullptr, owner.accessToken);
    EXPECT_EQ(minimal.status, 204);
}

TEST_F(RestInterface, ServesAThousandRowsPerReply)
{
    const BackendSession owner = newOwner("many@example.test");
    const QString restaurant = createRestaurant(owner, "Many");
    Json rows = Json::array();
    for (int i = 0; i < 1100; ++i) {
        rows.push_back(Json{{"restaurant_id", restaurant.toStdString()}, {"rating", 5}});
    }
    ASSERT_EQ(server().insertRows("feedbacks", rows).size(), 1100u);
    const QString base =
        "/rest/v1/feedbacks?select=id&restaurant_id=eq." + restaurant + "&order=created_at.asc,id.asc&limit=1000";
    EXPECT_EQ(server().rest("GET", base + "&offset=0", nullptr, owner.accessToken).json().size(), 1000u);
    EXPECT_EQ(server().rest("GET", base + "&offset=1000", nullptr, owner.accessToken).json().size(), 100u);
}

TEST_F(RestInterface, SqlLookingInputIsStoredAndReturnedVerbatim)
{
    const BackendSession owner = newOwner("verbatim@example.test");
    const std::string names[] = {"Robert'); DROP TABLE restaurants;--", "\" OR 1=1 --", "a,b.(c):d", "100% & more #1",
                                 "Ünïcødé 🍝"};
    for (const std::string &name : names) {
        const QString id = createRestaurant(owner, QString::fromStdString(name));
        const BackendResponse read =
            server().rest("GET", "/rest/v1/restaurants?select=name&name=eq." + enc(QString::fromStdString(name)),
                          nullptr, owner.accessToken);
        ASSERT_EQ(read.status, 200) << name;
        EXPECT_EQ(read.json(), (Json::array({Json{{"name", name}}}))) << name;
        const BackendResponse byId =
            server().rest("GET", "/rest/v1/restaurants?select=name&id=eq." + id, nullptr, owner.accessToken);
        EXPECT_EQ(byId.json()[0]["name"], name);
    }
    // A value that is no id never widens the query: it is an input error, not a match.
    const BackendResponse injected = server().rest(
        "GET", "/rest/v1/restaurants?select=name&id=eq." + enc("x' OR '1'='1"), nullptr, owner.accessToken);
    EXPECT_EQ(injected.status, 400);
    EXPECT_EQ(injected.json().value("code", ""), "22P02");
    const BackendResponse unknownColumn = server().rest(
        "GET", "/rest/v1/restaurants?select=name&" + enc("name;--") + "=eq.1", nullptr, owner.accessToken);
    EXPECT_EQ(unknownColumn.status, 400);
    EXPECT_EQ(server().rest("GET", "/rest/v1/restaurants?select=name", nullptr, owner.accessToken).json().size(), 5u);
}

} // namespace
} // namespace backend_tests
