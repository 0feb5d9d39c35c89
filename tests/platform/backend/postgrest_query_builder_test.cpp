#include "fake_http_client.h"

#include "platform/backend/backend_client.h"
#include "platform/backend/memory_secret_store.h"
#include "platform/backend/postgrest_encoding.h"
#include "platform/errors/http_exceptions.h"
#include "platform/errors/postgrest_exception.h"
#include "platform/errors/z_exception.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

#include <vector>

using test_support::runTask;
using Cardinality = ZPostgrestQueryBuilder::Cardinality;

namespace {

class PostgrestTest : public ::testing::Test {
protected:
    PostgrestTest()
    {
        ZBackendClientOptions options;
        options.baseUrl = QStringLiteral("https://abcd.example.co/");
        options.anonKey = QStringLiteral("anon-key");
        options.transport = http;
        options.secretStore = std::make_shared<ZMemorySecretStore>();
        options.autoRefresh = false;
        client = std::make_unique<ZBackendClient>(std::move(options));
    }

    static QByteArray query(const ZPostgrestQueryBuilder &builder, Cardinality cardinality = Cardinality::list)
    {
        return builder.buildRequest(cardinality).url.query(QUrl::FullyEncoded).toUtf8();
    }

    std::shared_ptr<FakeHttpClient> http = std::make_shared<FakeHttpClient>();
    std::unique_ptr<ZBackendClient> client;
};

struct FilterCase {
    const char *value;
    const char *encoded;
};

TEST_F(PostgrestTest, FilterValuesArePercentEncodedSoTheyCannotLeaveTheirParameter)
{
    const FilterCase cases[] = {
        {"plain-value_1.2~", "plain-value_1.2~"},
        {"Hebdon,John", "Hebdon%2CJohn"},
        {"say \"hi\" it's", "say%20%22hi%22%20it%27s"},
        {"a&select=secret", "a%26select%3Dsecret"},
        {"x#fragment", "x%23fragment"},
        {"2025-01-01T00:00:00+00:00", "2025-01-01T00%3A00%3A00%2B00%3A00"},
        {"owner+tag@example.com", "owner%2Btag%40example.com"},
        {"two  words ", "two%20%20words%20"},
        {"Zürich café", "Z%C3%BCrich%20caf%C3%A9"},
        {"(a,b)", "%28a%2Cb%29"},
        {"100%", "100%25"},
        {"back\\slash/path?q", "back%5Cslash%2Fpath%3Fq"},
    };
    for (const auto &c : cases) {
        const auto builder = client->from("restaurants").select().eq("name", QString::fromUtf8(c.value));
        EXPECT_EQ(query(builder), QByteArray("select=*&name=eq.") + c.encoded) << c.value;
    }
}

TEST_F(PostgrestTest, InListsQuoteAndEscapeTextButLeaveNumbersBare)
{
    struct Case {
        QList<ZFilterValue> values;
        const char *list;
    };
    const Case cases[] = {
        {{1, 2, 30}, "(1,2,30)"},
        {{"a", "b"}, R"(("a","b"))"},
        {{"Hebdon,John", R"(Quote:"x)", R"(Back\slash)"}, R"(("Hebdon,John","Quote:\"x","Back\\slash"))"},
        {{"(paren)", " spaced "}, R"x(("(paren)"," spaced "))x"},
        {{1, "two"}, R"(("1","two"))"},
        {{}, "()"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(ZPostgrestEncoding::inList(c.values), QString::fromUtf8(c.list));
        const auto builder = client->from("feedbacks").in_("id", c.values);
        EXPECT_EQ(query(builder), "id=in." + QUrl::toPercentEncoding(QString::fromUtf8(c.list)));
    }
    EXPECT_EQ(query(client->from("feedbacks").in_("name", {"a&b", "+"})), "name=in.%28%22a%26b%22%2C%22%2B%22%29");
}

TEST_F(PostgrestTest, QueriesKeepCallOrderAndRepeatColumns)
{
    EXPECT_EQ(query(client->from("app_versions")
                        .select("platform, version,build_number")
                        .eq("platform", "windows")
                        .eq("is_public", true)
                        .order("build_number", ZSortDirection::descending)
                        .order("released_at", ZSortDirection::descending)
                        .order("id", ZSortDirection::ascending, ZNullsPlacement::nullsFirst)
                        .limit(1)),
              "select=platform,version,build_number&platform=eq.windows&is_public=eq.true"
              "&order=build_number.desc.nullslast,released_at.desc.nullslast,id.asc.nullsfirst&limit=1");
    EXPECT_EQ(query(client->from("feedbacks")
                        .select("id")
                        .gte("created_at", "2025-01-01T00:00:00Z")
                        .lte("created_at", "2025-02-01T00:00:00Z")
                        .eq("rating", 4)
                        .range(20, 39)),
              "select=id&created_at=gte.2025-01-01T00%3A00%3A00Z&created_at=lte.2025-02-01T00%3A00%3A00Z"
              "&rating=eq.4&offset=20&limit=20");
}

TEST_F(PostgrestTest, NamesOutsideThePlainIdentifierFormAreRefused)
{
    EXPECT_THROW(client->from("Restaurants"), ZArgumentError);
    EXPECT_THROW(client->from("restaurants;drop"), ZArgumentError);
    EXPECT_THROW(client->from(""), ZArgumentError);
    EXPECT_THROW(client->from("restaurants").eq("name=eq.x&id", "1"), ZArgumentError);
    EXPECT_THROW(client->from("restaurants").select("id,name desc"), ZArgumentError);
    EXPECT_THROW(client->from("restaurants").order("created_at.asc"), ZArgumentError);
    EXPECT_THROW(client->from("restaurants").upsert({{"a", 1}}, "user_id,"), ZArgumentError);
    EXPECT_THROW(runTask(client->rpc("drop table")), ZArgumentError);
    EXPECT_THROW(client->from("restaurants").limit(-1), ZArgumentError);
    EXPECT_THROW(client->from("restaurants").range(5, 4), ZArgumentError);
}

TEST_F(PostgrestTest, HeadersFollowTheOperation)
{
    const ZHttpRequest read = client->from("restaurants").select().buildRequest(Cardinality::single);
    EXPECT_EQ(read.method, "GET");
    EXPECT_EQ(read.url.toString(QUrl::FullyEncoded), "https://abcd.example.co/rest/v1/restaurants?select=*");
    EXPECT_EQ(read.header("apikey"), "anon-key");
    EXPECT_EQ(read.header("Authorization"), "Bearer anon-key");
    EXPECT_EQ(read.header("Accept"), "application/vnd.pgrst.object+json");
    EXPECT_EQ(read.header("Accept-Profile"), "public");
    EXPECT_FALSE(read.hasHeader("Content-Profile"));
    EXPECT_FALSE(read.hasHeader("Prefer"));

    client->context()->accessToken = "user.jwt.token";
    const nlohmann::ordered_json row = {
        {"user_id", "u1"}, {"language", "de-DE"}, {"updated_at", "2025-01-01T00:00:00Z"}};
    const ZHttpRequest upsert =
        client->from("user_settings").upsert(row, "user_id").select().buildRequest(Cardinality::single);
    EXPECT_EQ(upsert.method, "POST");
    EXPECT_EQ(upsert.url.query(QUrl::FullyEncoded), "on_conflict=user_id&select=*");
    EXPECT_EQ(upsert.header("Authorization"), "Bearer user.jwt.token");
    EXPECT_EQ(upsert.header("Prefer"), "resolution=merge-duplicates,return=representation");
    EXPECT_EQ(upsert.header("Content-Profile"), "public");
    EXPECT_EQ(upsert.header("Content-Type"), "application/json");
    EXPECT_EQ(upsert.body, R"({"user_id":"u1","language":"de-DE","updated_at":"2025-01-01T00:00:00Z"})");

    struct WriteCase {
        ZHttpRequest request;
        const char *method;
        const char *prefer;
        const char *query;
    };
    const WriteCase writes[] = {
        {client->from("restaurant_tables").delete_().eq("id", "t1").buildRequest(Cardinality::list), "DELETE",
         "return=minimal", "id=eq.t1"},
        {client->from("feedbacks").delete_().eq("id", "f1").select("id").buildRequest(Cardinality::list), "DELETE",
         "return=representation", "id=eq.f1&select=id"},
        {client->from("restaurants").update({{"name", "N"}}).eq("id", "r1").select().buildRequest(Cardinality::single),
         "PATCH", "return=representation", "id=eq.r1&select=*"},
        {client->from("restaurants").insert({{"name", "N"}}).buildRequest(Cardinality::list), "POST", "return=minimal",
         ""},
        {client->from("restaurants").upsert({{"id", "r"}}, "id", true).buildRequest(Cardinality::list), "POST",
         "resolution=ignore-duplicates,return=minimal", "on_conflict=id"},
        {client->from("feedbacks").select("id").countExact().limit(1).buildRequest(Cardinality::list), "GET",
         "count=exact", "select=id&limit=1"},
    };
    for (const auto &w : writes) {
        EXPECT_EQ(w.request.method, w.method);
        EXPECT_EQ(w.request.header("Prefer"), w.prefer) << w.method;
        EXPECT_EQ(w.request.url.query(QUrl::FullyEncoded), QString::fromLatin1(w.query));
    }
}

TEST_F(PostgrestTest, ExecuteDecodesRowsAndTheExactCount)
{
    http->reply(206, R"([{"id":1}])", {{"Content-Range", "0-0/57"}, {"Content-Type", "application/json"}});
    const auto counted = runTask(client->from("feedbacks").select("id").countExact().limit(1).execute());
    EXPECT_EQ(counted.status, 206);
    EXPECT_EQ(counted.data, nlohmann::json::parse(R"([{"id":1}])"));
    EXPECT_EQ(counted.count, 57);

    http->reply(204, {}, {{"Content-Range", "*/*"}});
    const auto deleted = runTask(client->from("restaurant_tables").delete_().eq("id", "t").execute());
    EXPECT_TRUE(deleted.data.is_null());
    EXPECT_FALSE(deleted.count.has_value());

    http->reply(200, "<html>not json</html>");
    EXPECT_THROW(runTask(client->from("feedbacks").select().execute()), ZFormatException);
}

TEST_F(PostgrestTest, SingleAndMaybeSingleCountRows)
{
    // Reads ask for the array and count on this side.
    struct ReadCase {
        const char *body;
        bool expectRow;
        bool expectFailure;
    };
    const ReadCase reads[] = {
        {"[]", false, false}, {R"([{"id":"a"}])", true, false}, {R"([{"id":"a"},{"id":"b"}])", false, true}};
    for (const auto &r : reads) {
        http->reply(200, r.body);
        try {
            const auto row = runTask(client->from("app_urls").select().eq("key", "faq").maybeSingle());
            EXPECT_FALSE(r.expectFailure) << r.body;
            EXPECT_EQ(row.has_value(), r.expectRow) << r.body;
            if (row) {
                EXPECT_EQ((*row)["id"], "a");
            }
        } catch (const PostgrestException &e) {
            EXPECT_TRUE(r.expectFailure) << r.body;
            EXPECT_EQ(e.code(), "PGRST116");
            EXPECT_EQ(e.httpStatus(), 406);
            EXPECT_EQ(e.details(), "The result contains 2 rows");
        }
        EXPECT_EQ(http->requests.last().header("Accept"), "application/json");
    }

    const std::string notOne =
        R"({"code":"PGRST116","message":"Cannot coerce the result to a single JSON object","details":"The result contains %d rows","hint":null})";
    auto pgrst116 = [&](int rows) {
        std::string body = notOne;
        body.replace(body.find("%d"), 2, std::to_string(rows));
        http->replyJson(406, body);
    };

    http->replyJson(200, R"({"id":"r1","name":"N"})");
    EXPECT_EQ(runTask(client->from("restaurants").update({{"name", "N"}}).eq("id", "r1").select().single())["name"],
              "N");
    pgrst116(0);
    try {
        runTask(client->from("restaurants").update({{"name", "N"}}).eq("id", "gone").select().single());
        ADD_FAILURE() << "single() with no row succeeded";
    } catch (const PostgrestException &e) {
        EXPECT_EQ(e.code(), "PGRST116");
        EXPECT_EQ(e.httpStatus(), 406);
        EXPECT_EQ(e.hint(), QString());
        EXPECT_TRUE(e.hint().isNull());
    }

    // Writes ask for the object: 0 rows is "none", more is a failure.
    pgrst116(0);
    EXPECT_FALSE(runTask(client->from("feedbacks").delete_().eq("id", "f").select("id").maybeSingle()).has_value());
    EXPECT_EQ(http->requests.last().header("Accept"), "application/vnd.pgrst.object+json");
    pgrst116(2);
    EXPECT_THROW(runTask(client->from("feedbacks").delete_().eq("restaurant_id", "r").select("id").maybeSingle()),
                 PostgrestException);
}

TEST_F(PostgrestTest, ErrorBodiesBecomeDatabaseFailures)
{
    struct Case {
        int status;
        const char *body;
        const char *message;
        const char *code;
        const char *details;
    };
    const Case cases[] = {
        {409,
         R"({"code":"23505","message":"duplicate key value violates unique constraint \"x\"","details":"Key (label)=(T1) already exists.","hint":null})",
         "duplicate key value violates unique constraint \"x\"", "23505", "Key (label)=(T1) already exists."},
        {400, R"({"code":"P0001","message":"Restaurant is locked","details":{"id":1},"hint":"Unlock it"})",
         "Restaurant is locked", "P0001", R"({"id":1})"},
        {502, "<html>Bad gateway</html>", "<html>Bad gateway</html>", "", ""},
        {503, "", "HTTP 503", "", ""},
    };
    for (const auto &c : cases) {
        http->reply(c.status, c.body);
        try {
            runTask(client->from("restaurant_tables").insert({{"label", "T1"}}).select().single());
            ADD_FAILURE() << c.body;
        } catch (const PostgrestException &e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.message));
            EXPECT_EQ(e.code(), QString::fromUtf8(c.code));
            EXPECT_EQ(e.details(), QString::fromUtf8(c.details));
            EXPECT_EQ(e.httpStatus(), c.status);
        }
    }
    // A transport failure is not a database failure: it propagates unchanged.
    http->fail(std::make_exception_ptr(ClientSocketException(QStringLiteral("Connection refused"))));
    EXPECT_THROW(runTask(client->from("restaurants").select().execute()), ClientSocketException);
}

TEST_F(PostgrestTest, RemoteProceduresPostTheirParameters)
{
    http->replyJson(200, R"([{"id":"t5","label":"Table 5"}])");
    const nlohmann::ordered_json params = {{"p_restaurant_id", "r1"}, {"p_labels", {"Table 5"}}};
    const auto rows = runTask(client->rpc("create_restaurant_tables_bulk", params));
    EXPECT_EQ(rows[0]["label"], "Table 5");
    const ZHttpRequest &sent = http->requests.last();
    EXPECT_EQ(sent.method, "POST");
    EXPECT_EQ(sent.url.toString(), "https://abcd.example.co/rest/v1/rpc/create_restaurant_tables_bulk");
    EXPECT_EQ(sent.body, R"({"p_restaurant_id":"r1","p_labels":["Table 5"]})");
    EXPECT_EQ(sent.header("Content-Profile"), "public");
    EXPECT_EQ(sent.header("apikey"), "anon-key");

    http->reply(204);
    EXPECT_TRUE(
        runTask(client->rpc("delete_restaurant_with_billing_reconcile", {{"p_restaurant_id", "r1"}})).is_null());

    http->replyJson(404, R"({"code":"PGRST202","message":"Could not find the function","details":null,"hint":null})");
    try {
        runTask(client->rpc("missing_function"));
        ADD_FAILURE();
    } catch (const PostgrestException &e) {
        EXPECT_EQ(e.code(), "PGRST202");
        EXPECT_TRUE(e.details().isNull());
    }
}

TEST_F(PostgrestTest, FunctionAndStorageAddresses)
{
    EXPECT_EQ(client->functionUrl("account-request-email-change").toString(),
              "https://abcd.example.co/functions/v1/account-request-email-change");
    EXPECT_THROW(client->functionUrl("../rest/v1/x"), ZArgumentError);
    const auto headers = client->authHeaders();
    ASSERT_EQ(headers.size(), 2);
    EXPECT_EQ(headers[0], (QPair<QByteArray, QByteArray>("apikey", "anon-key")));
    EXPECT_EQ(headers[1], (QPair<QByteArray, QByteArray>("Authorization", "Bearer anon-key")));

    EXPECT_EQ(client->storagePublicUrl("quenlar_public", "downloads/appcast-windows.xml").toString(QUrl::FullyEncoded),
              "https://abcd.example.co/storage/v1/object/public/quenlar_public/downloads/appcast-windows.xml");
    EXPECT_EQ(client->storagePublicUrl("b", "dir/a file#1?.png").toString(QUrl::FullyEncoded),
              "https://abcd.example.co/storage/v1/object/public/b/dir/a%20file%231%3F.png");
    EXPECT_THROW(client->storagePublicUrl("b", "../secret"), ZArgumentError);
    EXPECT_THROW(client->storagePublicUrl("b", "a//b"), ZArgumentError);

    EXPECT_EQ(ZBackendClient::defaultStorageKey("https://abcd.example.co"), "sb-abcd-auth-token");
    EXPECT_EQ(ZBackendClient::defaultStorageKey("http://127.0.0.1:54321"), "sb-127-auth-token");
}

} // namespace

namespace {

// A list answer read row by row gives the rows readResponse decodes, in order, and fails where it fails.
TEST(PostgrestRows, AreTheElementsOfTheListInOrder)
{
    const struct {
        const char *body;
        std::optional<qint64> rows; // nothing: no list
        const char *seen;
    } cases[] = {
        {R"([{"id":"a","ai_analysis":{"quotes":["x",{"y":[1]}]}},3,[4,[5]],null,{"id":"b"}])", 5,
         R"({"ai_analysis":{"quotes":["x",{"y":[1]}]},"id":"a"}|3|[4,[5]]|null|{"id":"b"}|)"},
        {" [ ] ", 0, ""},
        {"", std::nullopt, ""},
        {"  \n", std::nullopt, ""},
        {R"({"id":{"a":1}})", std::nullopt, ""},
        {"42", std::nullopt, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.body);
        ZHttpResponse response;
        response.head.statusCode = 200;
        response.body = c.body;
        std::string seen;
        const auto rows =
            ZPostgrestQueryBuilder::readRows(response, [&](const nlohmann::json &row) { seen += row.dump() + "|"; });
        EXPECT_EQ(rows, c.rows);
        EXPECT_EQ(seen, c.seen);
        if (c.rows) {
            EXPECT_EQ(qint64(ZPostgrestQueryBuilder::readResponse(response, false).data.size()), *c.rows);
        }
    }
}

// Each row handed out is the element that parsing the whole answer gives, whatever it holds and however deep.
TEST(PostgrestRows, AreWhatTheWholeAnswerHolds)
{
    const char *bodies[] = {
        R"([{"id":"a","rating":5,"score":-2.5e3,"big":18446744073709551615,"neg":-9223372036854775808,)"
        R"("ok":true,"no":false,"none":null,"tags":["x","y"],"ai":{"c":[{"q":["a",{"b":[[],{}]}]}],"e":{}}}])",
        R"([[1,[2,[3,[4,{"k":[5]}]]]],{},[],"",0,{"dup":1,"dup":2},{"ü":"Grüße 👍🏽\n\u00e9"}])",
        R"([{"a":{"b":{"c":{"d":{"e":[{"f":1}]}}}}},{"a":[{"b":[{"c":null}]}]}])",
    };
    for (const char *body : bodies) {
        SCOPED_TRACE(body);
        ZHttpResponse response;
        response.head.statusCode = 200;
        response.body = body;
        std::vector<nlohmann::json> seen;
        const auto rows =
            ZPostgrestQueryBuilder::readRows(response, [&](const nlohmann::json &row) { seen.push_back(row); });
        const nlohmann::json whole = nlohmann::json::parse(body);
        EXPECT_EQ(rows, qint64(whole.size()));
        EXPECT_EQ(nlohmann::json(seen), whole);
    }
}

TEST(PostgrestRows, FailLikeTheWholeAnswerAndThenOnTheFirstBadRow)
{
    ZHttpResponse response;
    response.head.statusCode = 200;
    response.head.headers = {{"content-range", "0-2/17"}};
    const auto failOn = [](const char *bad) {
        return [bad](const nlohmann::json &row) {
            if (row == nlohmann::json(bad))
                throw ZFormatException(QString::fromLatin1(bad));
        };
    };
    // Not JSON: the answer's failure, even after rows were handed out.
    response.body = R"(["a","b",)";
    EXPECT_THROW(ZPostgrestQueryBuilder::readRows(response, failOn("a")), ZFormatException);
    EXPECT_THROW(ZPostgrestQueryBuilder::readResponse(response, true), ZFormatException);
    // A bad row ends the calls and fails once the whole list is read.
    response.body = R"(["a","b","c","b"])";
    QStringList handed;
    try {
        ZPostgrestQueryBuilder::readRows(response, [&](const nlohmann::json &row) {
            handed.append(QString::fromStdString(row.get<std::string>()));
            failOn("b")(row);
        });
        ADD_FAILURE() << "a bad row was taken";
    } catch (const ZFormatException &error) {
        EXPECT_EQ(error.message(), QStringLiteral("b"));
    }
    EXPECT_EQ(handed, (QStringList{"a", "b"}));
    EXPECT_EQ(ZPostgrestQueryBuilder::totalCount(response), 17);
}

} // namespace
