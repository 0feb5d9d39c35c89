/*
 * Sends malformed, oversized and wrongly typed input to the REST, auth, function and crash-report
 * endpoints and checks that each refusal is a clean client error with the expected code. Setup
 * stores one restaurant and one feedback and keeps a snapshot of both tables. After refused
 * requests, most tests call expectStillServing, which asks for the health page and compares a new
 * snapshot with the first. Writes that are meant to succeed in those tables must therefore come
 * after the last such call in a test.
 */
#include "backend_test_support.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QMessageAuthenticationCode>

#include <string>

namespace backend_tests {
namespace {

// Gives valid JSON made of empty arrays inside one another: nested(3) is [[[]]]. The text is two
// bytes per level, so even 20000 levels take only 40000 bytes and it is the depth that stands out,
// not the size.
std::string nested(int levels)
{
    return std::string(static_cast<std::size_t>(levels), '[') + std::string(static_cast<std::size_t>(levels), ']');
}

// JSON Web Tokens use this form: the URL-safe alphabet without the trailing "=" padding.
QByteArray base64Url(const QByteArray &bytes)
{
    return bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

// Bad input must be answered with a 4xx, after which the server still serves and the rows it holds are unchanged.
class HostileInput : public BackendTest {
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        owner = newOwner("owner@example.test");
        restaurant = createRestaurant(owner, "Owner's");
        const Json rows =
            server().insertRows("feedbacks", Json::array({Json{{"restaurant_id", restaurant.toStdString()},
                                                               {"rating", 2},
                                                               {"comment", "slow"},
                                                               {"negative_tags", {"service"}}}}));
        ASSERT_EQ(rows.size(), 1u);
        // Has to follow the inserts, as every later comparison is made against this state.
        before = snapshot();
        // One element for each table read, however many rows each of them holds.
        ASSERT_EQ(before.size(), 2u);
    }

    // The owner's restaurant and feedback, as the service role reads them.
    Json snapshot()
    {
        // Ordering by id makes two readings of unchanged rows compare equal, and select=* lets a
        // change in any column show.
        return Json::array({server().serviceRest("GET", "/rest/v1/restaurants?select=*&order=id").json(),
                            server().serviceRest("GET", "/rest/v1/feedbacks?select=*&order=id").json()});
    }

    // Sends the body byte for byte instead of building it from a Json value, so a test can choose
    // the exact text of a literal. An empty bearer falls back to the anon key, which makes the
    // request one without a signed-in user.
    BackendResponse raw(const QByteArray &method, const QString &path, const QByteArray &body,
                        const QString &bearer = {}, QList<QPair<QByteArray, QByteArray>> headers = {})
    {
        headers << QPair<QByteArray, QByteArray>{"apikey", server().anonKey().toUtf8()}
                << QPair<QByteArray, QByteArray>{"Authorization",
                                                 "Bearer " + (bearer.isEmpty() ? server().anonKey() : bearer).toUtf8()}
                << QPair<QByteArray, QByteArray>{"Content-Type", "application/json"};
        return server().request(method, path, body, headers);
    }

    // Carries the crash key in the X-Sentry-Auth header in place of the apikey and bearer token
    // that raw() sends.
    BackendResponse envelope(const QByteArray &body)
    {
        return server().request("POST", "/api/1/envelope/", body,
                                {{"X-Sentry-Auth", "Sentry sentry_key=" + server().crashKey().toUtf8()}});
    }

    // A token signed with the server's own secret, with the given header and claims.
    QString signedToken(const Json &header, const Json &claims)
    {
        // The signing secret is fetched from the running server, so the signature matches what
        // that server expects.
        const Json keys = server().request("GET", "/__test/keys").json();
        const QByteArray input = base64Url(QByteArray::fromStdString(header.dump())) + "."
                                 + base64Url(QByteArray::fromStdString(claims.dump()));
        // The signature is HMAC-SHA256 whatever algorithm the header names. A token with a bad
        // header or claim is thus correctly signed, and its refusal comes from the contents.
        const QByteArray signature = QMessageAuthenticationCode::hash(
            input, QByteArray::fromStdString(keys.value("jwt_secret", "")), QCryptographicHash::Sha256);
        return QString::fromLatin1(input + "." + base64Url(signature));
    }

    // Compares with the state at the end of setup, so it fails once a test has changed a
    // restaurant or feedback row on purpose.
    void expectStillServing(const std::string &what)
    {
        EXPECT_EQ(server().request("GET", "/health").status, 200) << what;
        EXPECT_EQ(snapshot(), before) << what;
    }

    BackendSession owner;
    QString restaurant;
    Json before;
};

TEST_F(HostileInput, DeepNestingIsRefusedInEveryBody)
{
    const std::string deep = nested(20000);
    // The same text is used as a whole body, as the value of a field and as an envelope item. The
    // item's declared length is its true size, so a wrong length cannot be the reason for the
    // refusal.
    const QByteArray item = QByteArray::fromStdString(deep);
    const QString patch = "/rest/v1/restaurants?id=eq." + restaurant;
    const struct {
        const char *what;
        QByteArray method;
        QString path;
        QByteArray body;
        // Tells whether the owner's token is sent; without it raw() uses the anon key. The
        // envelope cases do not go through raw() and carry the crash key instead.
        bool withToken;
    } cases[] = {
        {"envelope item", "POST", "/api/1/envelope/",
         R"({"event_id":"9ec79c33ec9942ab8353589fcb2e04dc"})"
         "\n"
         R"({"type":"event","length":)"
             + QByteArray::number(item.size()) + "}\n" + item + "\n",
         false},
        {"envelope header", "POST", "/api/1/envelope/", item + "\n", false},
        {"sign-up data", "POST", "/auth/v1/signup",
         QByteArray(R"({"email":"deep@example.test","password":"long-enough","data":)") + item + "}", false},
        {"jsonb column", "PATCH", patch, QByteArray(R"({"settings":)") + item + "}", true},
        {"insert", "POST", "/rest/v1/restaurants", item, true},
        {"procedure", "POST", "/rest/v1/rpc/upsert_restaurant_qr_design",
         R"({"p_restaurant_id":")" + restaurant.toUtf8() + R"(","p_design":{"a":)" + item + "}}", true},
        {"edge function", "POST", "/functions/v1/dashboard-issue-theme", R"({"restaurantId":)" + item + "}", true},
    };
    for (const auto &c : cases) {
        const BackendResponse reply =
            c.path.startsWith("/api/") ? server().request(
                c.method, c.path, c.body, {{"X-Sentry-Auth", "Sentry sentry_key=" + server().crashKey().toUtf8()}})
                                       : raw(c.method, c.path, c.body, c.withToken ? owner.accessToken : QString());
        EXPECT_EQ(reply.status, 400) << c.what << ": " << reply.body.left(200).toStdString();
        expectStillServing(c.what);
    }
    // The first case is a proper envelope apart from its nested item, so this shows that the
    // refused event was not kept.
    EXPECT_TRUE(server().crashEvents().empty());

    // Nesting within the limit is stored and read back as it was sent.
    const Json settings = Json::parse(std::string(60, '[') + "1" + std::string(60, ']'));
    // This write changes the restaurant, so it has to come after the loop: the snapshot comparison
    // would fail from here on.
    EXPECT_EQ(server().rest("PATCH", patch, Json{{"settings", settings}}, owner.accessToken).status, 204);
    const BackendResponse stored =
        server().rest("GET", "/rest/v1/restaurants?select=settings", nullptr, owner.accessToken);
    ASSERT_EQ(stored.status, 200);
    EXPECT_EQ(stored.json()[0]["settings"], settings);
}

TEST_F(HostileInput, EnvelopeItemsAreCheckedBeforeAnythingIsStored)
{
    const QByteArray header = R"({"event_id":"9ec79c33ec9942ab8353589fcb2e04dc"})";
    const QByteArray event = R"({"event_id":"9ec79c33ec9942ab8353589fcb2e04dc","level":"error"})";
    // An item is a header line followed by a payload line; a body is the envelope header and then
    // any number of items.
    const auto item = [&](const QByteArray &itemHeader, const QByteArray &payload) {
        return itemHeader + "\n" + payload + "\n";
    };
    // The length counts the payload alone, without the newline that ends it.
    const QByteArray good = item(R"({"type":"event","length":)" + QByteArray::number(event.size()) + "}", event);
    // The first length is 2^64 - 43. In that body the payload starts at byte 95, and 95 plus the
    // length wraps round to 52 in 64-bit arithmetic, which lies inside the body. Adding offset and
    // length and comparing the sum with the size would therefore not catch it.
    const struct {
        const char *what;
        // Two bodies put a valid event before the bad item. Storing items one by one while reading
        // would leave that event behind, and the check for an empty event list would fail.
        QByteArray body;
    } cases[] = {
        {"length past the end of the address space",
         header + "\n" + item(R"({"type":"event","length":18446744073709551573})", event)},
        {"length past the body", header + "\n" + item(R"({"type":"event","length":4096})", event)},
        {"numeric event id in the header", R"({"event_id":12})"
                                           "\n" + good},
        {"numeric item type", header + "\n" + item(R"({"type":7})", event)},
        {"numeric event id in the event", header + "\n" + good + item(R"({"type":"event"})", R"({"event_id":5})")},
        {"event that is not an object", header + "\n" + good + item(R"({"type":"event"})", "[1]")},
    };
    for (const auto &c : cases) {
        const BackendResponse reply = envelope(c.body);
        EXPECT_EQ(reply.status, 400) << c.what << ": " << reply.body.toStdString();
        EXPECT_TRUE(server().crashEvents().empty()) << c.what;
        expectStillServing(c.what);
    }
    // The same valid item is accepted on its own, so the refusals came from what was put around
    // it. Exactly one stored event also confirms that the refused bodies added none.
    EXPECT_EQ(envelope(header + "\n" + good).status, 200);
    EXPECT_EQ(server().crashEvents().size(), 1u);
}

TEST_F(HostileInput, MalformedTextAndTokensGetFourHundreds)
{
    // Complete claims for the owner, with an expiry at the start of the year 2100, so that a token
    // using them can fail only because of its header.
    const Json anon = Json{{"role", "authenticated"}, {"sub", owner.userId.toStdString()}, {"exp", 4102444800}};
    // The counterpart: a correct header for the tokens in which a single claim has the wrong type.
    const Json hs256 = Json{{"alg", "HS256"}, {"typ", "JWT"}};
    // The bytes FF, FE and C0 never occur in valid UTF-8, so these paths cannot be decoded as
    // text. The token cases use an ordinary path, and there one header field or claim has the
    // wrong JSON type.
    const struct {
        const char *what;
        QByteArray method;
        QString path;
        // Left empty where no user is signed in; raw() then sends the anon key.
        QString bearer;
        int status;
    } cases[] = {
        {"invalid UTF-8 in a filter", "GET", "/rest/v1/restaurants?select=*&name=eq.%FF%FE", owner.accessToken, 400},
        {"invalid UTF-8 in a table name", "GET", "/rest/v1/%FF%C0?select=*", owner.accessToken, 400},
        {"invalid UTF-8 in an auth path", "GET", "/auth/v1/%FF", {}, 400},
        {"invalid UTF-8 in a function name", "POST", "/functions/v1/%FF", owner.accessToken, 400},
        {"invalid UTF-8 in a redirect", "POST", "/auth/v1/recover?redirect_to=%FF", {}, 400},
        {"algorithm that is not a string", "GET", "/rest/v1/restaurants?select=*", signedToken(Json{{"alg", 5}}, anon),
         401},
        {"numeric role", "GET", "/rest/v1/restaurants?select=*",
         signedToken(hs256, Json{{"role", 5}, {"sub", owner.userId.toStdString()}, {"exp", 4102444800}}), 401},
        {"numeric session id", "GET", "/rest/v1/restaurants?select=*",
         signedToken(hs256, Json{{"role", "authenticated"},
                                 {"sub", owner.userId.toStdString()},
                                 {"session_id", 7},
                                 {"exp", 4102444800}}),
         401},
        {"expiry that is not a number", "GET", "/rest/v1/restaurants?select=*",
         signedToken(hs256, Json{{"role", "authenticated"}, {"sub", owner.userId.toStdString()}, {"exp", "soon"}}),
         401},
    };
    for (const auto &c : cases) {
        // POST requests get a valid empty object, so the body gives no reason of its own for a
        // refusal.
        const BackendResponse reply = raw(c.method, c.path, c.method == "POST" ? "{}" : "", c.bearer);
        EXPECT_EQ(reply.status, c.status) << c.what << ": " << reply.body.toStdString();
        // The error reply must itself be JSON; a discarded value is how the JSON library marks
        // text it could not parse.
        EXPECT_FALSE(reply.json().is_discarded()) << c.what;
        expectStillServing(c.what);
    }
    // The auth service reads the same tokens as unusable, not as a failure of its own.
    const QString numericSession = signedToken(
        hs256,
        Json{{"role", "authenticated"}, {"sub", owner.userId.toStdString()}, {"session_id", 7}, {"exp", 4102444800}});
    // The auth endpoint answers 403 where the REST endpoint gave 401 for the same claims.
    EXPECT_EQ(raw("GET", "/auth/v1/user", "", numericSession).status, 403);
}

TEST_F(HostileInput, OverlongSelectAndOrderListsAreQueryErrors)
{
    QStringList terms;
    // 2600 terms joined by commas come to 7799 characters, so the request is refused for the
    // number of terms and not for its length.
    for (int i = 0; i < 2600; ++i) {
        terms << "id"; // short enough that the whole target stays within the URI length limit
    }
    for (const QString &parameter : {QString("select=") + terms.join(','), "order=" + terms.join(',')}) {
        const BackendResponse reply =
            server().rest("GET", "/rest/v1/restaurants?" + parameter, nullptr, owner.accessToken);
        EXPECT_EQ(reply.status, 400) << parameter.left(20).toStdString();
        // PGRST100 is PostgREST's code for a query string it cannot parse.
        EXPECT_EQ(reply.json().value("code", ""), "PGRST100");
        expectStillServing(parameter.left(20).toStdString());
    }
}

TEST_F(HostileInput, KeysAndRequiredColumnsAreNeverNull)
{
    const std::string r = restaurant.toStdString();
    // The rows are sent by the owner and name the owner's own restaurant, so the null is what gets
    // them refused. A null key is not the same as one left out: the rating and name cases omit the
    // id and are refused for the other column.
    const struct {
        const char *table;
        Json row;
        // The column that the error message has to name.
        const char *column;
    } inserts[] = {
        {"restaurants", Json{{"id", nullptr}, {"owner_id", owner.userId.toStdString()}, {"name", "X"}}, "id"},
        {"restaurant_tables", Json{{"id", nullptr}, {"restaurant_id", r}, {"label", "T"}}, "id"},
        {"feedbacks", Json{{"id", nullptr}, {"restaurant_id", r}, {"rating", 3}}, "id"},
        {"restaurant_feedback_filter_presets", Json{{"id", nullptr}, {"restaurant_id", r}}, "id"},
        {"ai_summaries",
         Json{{"id", nullptr},
              {"restaurant_id", r},
              {"period_type", "weekly"},
              {"period_start", "2026-01-05"},
              {"period_end", "2026-01-11"}},
         "id"},
        {"restaurant_qr_designs", Json{{"id", nullptr}, {"restaurant_id", r}}, "id"},
        {"user_settings", Json{{"user_id", nullptr}}, "user_id"},
        {"feedbacks", Json{{"restaurant_id", r}, {"rating", nullptr}}, "rating"},
        {"restaurants", Json{{"owner_id", owner.userId.toStdString()}, {"name", nullptr}}, "name"},
    };
    for (const auto &c : inserts) {
        const BackendResponse reply = server().rest("POST", QString("/rest/v1/") + c.table, c.row, owner.accessToken);
        EXPECT_EQ(reply.status, 400) << c.table << ": " << reply.body.toStdString();
        // 23502 is PostgreSQL's code for a null in a column that does not allow it.
        EXPECT_EQ(reply.json().value("code", ""), "23502") << c.table;
        EXPECT_NE(reply.json().value("message", "").find(c.column), std::string::npos) << c.table;
    }
    // An update must obey the same rule as an insert. The filter matches the owner's real
    // restaurant, so the request does have a row to act on.
    const BackendResponse patch =
        server().rest("PATCH", "/rest/v1/restaurants?id=eq." + restaurant, Json{{"id", nullptr}}, owner.accessToken);
    EXPECT_EQ(patch.status, 400);
    EXPECT_EQ(patch.json().value("code", ""), "23502");
    expectStillServing("null keys");

    // What reads those tables still answers.
    EXPECT_EQ(server()
                  .rest("POST", "/rest/v1/rpc/feedback_feed_page", Json{{"p_restaurant_id", r}}, owner.accessToken)
                  .status,
              200);
    EXPECT_EQ(
        server()
            .rest("POST", "/functions/v1/summary-generate-weekly-trigger", Json{{"restaurantId", r}}, owner.accessToken)
            .status,
        200);
    const int theme =
        server()
            .rest("POST", "/functions/v1/dashboard-issue-theme",
                  Json{{"restaurantId", r}, {"period", "weekly"}, {"category", "service"}, {"fingerprint", "f"}},
                  owner.accessToken)
            .status;
    // Either status will do, because the point is that the function still gives a proper answer,
    // not whether it finds a theme.
    EXPECT_TRUE(theme == 200 || theme == 422) << theme;
}

TEST_F(HostileInput, RatingsAreWholeNumbersFromOneToFiveAndTextsHaveLimits)
{
    const std::string r = restaurant.toStdString();
    const struct {
        // Raw JSON text that is pasted into the body, so large numbers arrive exactly as written
        // and a string brings its own quotes.
        QByteArray rating;
        // The codes are PostgreSQL's: 23514 for a whole number outside 1 to 5, such as 6; 22P02
        // for a value that is not a whole number, such as 2.5 or true; 22003 for one too large for
        // the type, such as 1e30. 18446744073709551615 is 2^64 - 1, which would turn into -1 if it
        // were forced into a signed 64-bit integer.
        const char *code;
    } ratings[] = {
        {"0", "23514"},    {"6", "23514"},     {"-1", "23514"},  {"2.5", "22P02"}, {"18446744073709551615", "22003"},
        {"1e30", "22003"}, {"\"x\"", "22P02"}, {"true", "22P02"}};
    for (const auto &c : ratings) {
        const BackendResponse reply =
            raw("POST", "/rest/v1/feedbacks",
                R"({"restaurant_id":")" + restaurant.toUtf8() + R"(","rating":)" + c.rating + "}", owner.accessToken);
        EXPECT_EQ(reply.status, 400) << c.rating.toStdString() << ": " << reply.body.toStdString();
        EXPECT_EQ(reply.json().value("code", ""), c.code) << c.rating.toStdString();
    }
    // What counts is the value and not its spelling: 4.0 is whole, and the string "3" holds a
    // whole number. These inserts add feedback rows, so the snapshot from setup no longer matches
    // after them.
    for (const char *rating : {"1", "5", "4.0", "\"3\""}) {
        EXPECT_EQ(raw("POST", "/rest/v1/feedbacks",
                      R"({"restaurant_id":")" + restaurant.toUtf8() + R"(","rating":)" + rating + "}",
                      owner.accessToken)
                      .status,
                  201)
            << rating;
    }
    const BackendResponse name = server().rest("PATCH", "/rest/v1/restaurants?id=eq." + restaurant,
                                               Json{{"name", std::string(100000, 'n')}}, owner.accessToken);
    EXPECT_EQ(name.status, 400);
    // 22001 is PostgreSQL's code for text longer than its column allows; the name is refused, not
    // cut to fit.
    EXPECT_EQ(name.json().value("code", ""), "22001");
    const BackendResponse comment = server().rest(
        "POST", "/rest/v1/feedbacks", Json{{"restaurant_id", r}, {"rating", 3}, {"comment", std::string(200000, 'c')}},
        owner.accessToken);
    // The comment is tried at twice the length of the name, and the limit is enforced on insert as
    // it is on update.
    EXPECT_EQ(comment.status, 400);
    EXPECT_EQ(comment.json().value("code", ""), "22001");
    // A long name that a person would type still fits.
    EXPECT_EQ(server()
                  .rest("PATCH", "/rest/v1/restaurants?id=eq." + restaurant, Json{{"name", std::string(200, 'n')}},
                        owner.accessToken)
                  .status,
              204);
}

} // namespace
} // namespace backend_tests
