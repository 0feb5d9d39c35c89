/*
 * Starts from well-formed requests, damages their bodies at random and checks that the server
 * answers each with a status below 500. One request in four also swaps its usual token for a
 * signed one with odd contents. The random choices come from one generator with a fixed seed, so
 * adding, removing or reordering a draw changes the inputs that follow. SetUp records the second
 * owner's rows before the first damaged request, and the test compares them again after the last.
 */
#include "backend_test_support.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>

#include <random>
#include <string>
#include <vector>

namespace backend_tests {
namespace {

// Mutated JSON sent to every reader of JSON: request bodies of each service, crash envelopes, column values and
// tokens. The server must answer each with less than 500, stay up, and keep another owner's rows as they were.
// Bounded: a fixed seed and a fixed number of requests.
class JsonFuzz : public BackendTest {
protected:
    // The 13 seeds make 312 requests, 78 of them with an odd token.
    static constexpr int kRequestsPerSeed = 24;

    // A request before mutation. `userToken` chooses between the fuzzer's token and the anonymous
    // key as bearer, and `headers` holds what the endpoint needs beyond the common ones. Method,
    // path and headers are sent unchanged; the body is what gets damaged.
    struct Seed {
        QByteArray method;
        QString path;
        std::string body;
        bool userToken = true;
        QList<QPair<QByteArray, QByteArray>> headers;
    };

    void SetUp() override
    {
        BackendTest::SetUp();
        fuzzer = newOwner("fuzzer@example.test");
        victim = newOwner("victim@example.test");
        fuzzerRestaurant = createRestaurant(fuzzer, "Fuzzer's");
        victimRestaurant = createRestaurant(victim, "Victim's");
        // This single row is what the feed query at the end of the test counts.
        server().insertRows("feedbacks", Json::array({Json{{"restaurant_id", victimRestaurant.toStdString()},
                                                           {"rating", 1},
                                                           {"comment", "kept"},
                                                           {"negative_tags", {"food"}}}}));
        server().rest("POST", "/rest/v1/user_settings", Json{{"user_id", victim.userId.toStdString()}},
                      victim.accessToken);
        // Taken after the victim's restaurant, feedback and settings are stored; a row added later
        // would look like damage.
        victimRows = victimSnapshot();
        // The server's own signing key, which oddToken needs so that its signatures match.
        jwtSecret = QByteArray::fromStdString(server().request("GET", "/__test/keys").json().value("jwt_secret", ""));
    }

    // Reads with the victim's token and selects every column, so a change to one field shows as
    // well as a lost or added row. The result is one array per table, in the order of the list
    // below.
    Json victimSnapshot()
    {
        Json rows = Json::array();
        for (const char *table : {"restaurants", "feedbacks", "user_settings"}) {
            rows.push_back(
                server().rest("GET", QString("/rest/v1/") + table + "?select=*", nullptr, victim.accessToken).json());
        }
        return rows;
    }

    std::vector<Seed> seeds()
    {
        const std::string mine = fuzzerRestaurant.toStdString();
        // Kept apart because the envelope's item header states the length of this text in bytes.
        // Mutation happens later, so the stated length and the text may then disagree.
        const std::string event =
            R"({"event_id":"9ec79c33ec9942ab8353589fcb2e04dc","level":"error","tags":{"a":"b"},)"
            R"("exception":{"values":[{"type":"E","value":"v"}]},"sdk":{"name":"q","version":"1"}})";
        // Inner braces become an object when each entry is a pair starting with a string, and an
        // array otherwise: {{"s", 1}} is {"s":1}, while {1, 2} is [1,2].
        return {
            {"POST", "/rest/v1/restaurants",
             Json{{"owner_id", fuzzer.userId.toStdString()},
                  {"name", "R"},
                  {"settings", {{"a", {1, 2.5, "x", nullptr}}}}}
                 .dump()},
            {"PATCH", "/rest/v1/restaurants?id=eq." + fuzzerRestaurant,
             Json{{"name", "N"}, {"logo_url", "http://x"}, {"settings", {{"k", {{"v", true}}}}}}.dump()},
            {"POST", "/rest/v1/feedbacks",
             Json{{"restaurant_id", mine},
                  {"rating", 3},
                  {"comment", "c"},
                  {"tags", {"food"}},
                  {"ai_analysis", {{"s", 1}}}}
                 .dump()},
            {"POST",
             "/rest/v1/user_settings?on_conflict=user_id",
             Json{{"user_id", fuzzer.userId.toStdString()},
                  {"weekly_summary_time_minutes", 600},
                  {"timezone", "Europe/Berlin"},
                  {"selected_restaurant_id", mine}}
                 .dump(),
             true,
             {{"Prefer", "resolution=merge-duplicates"}}},
            {"POST", "/rest/v1/rpc/feedback_feed_page",
             Json{{"p_restaurant_id", mine}, {"p_rating", 3}, {"p_limit", 5}, {"p_since", "2026-01-01T00:00:00Z"}}
                 .dump()},
            {"POST", "/rest/v1/rpc/upsert_restaurant_qr_design",
             Json{{"p_restaurant_id", mine}, {"p_name", "D"}, {"p_design", {{"colors", {1, 2}}, {"logo", nullptr}}}}
                 .dump()},
            {"POST", "/rest/v1/rpc/create_restaurant_tables_bulk",
             Json{{"p_restaurant_id", mine}, {"p_labels", {"A", "B"}}}.dump()},
            {"POST", "/auth/v1/signup",
             Json{{"email", "fuzz@example.test"},
                  {"password", "long-enough"},
                  {"data", {{"name", "F"}, {"language", "de-DE"}}}}
                 .dump(),
             false},
            {"POST", "/auth/v1/token?grant_type=password",
             Json{{"email", "fuzzer@example.test"}, {"password", "secret-pass-1"}}.dump(), false},
            {"PUT", "/auth/v1/user", Json{{"data", {{"name", "G"}, {"list", {1, {{"a", 2}}}}}}}.dump()},
            {"POST", "/functions/v1/dashboard-issue-theme",
             Json{{"restaurantId", mine}, {"period", "weekly"}, {"category", "food"}, {"fingerprint", "f"}}.dump()},
            {"POST", "/functions/v1/summary-generate-weekly-trigger", Json{{"restaurantId", mine}}.dump()},
            {"POST",
             "/api/1/envelope/",
             R"({"event_id":"9ec79c33ec9942ab8353589fcb2e04dc","sdk":{"name":"q","version":"1"}})"
             "\n"
             R"({"type":"event","length":)"
                 + std::to_string(event.size()) + "}\n" + event + "\n",
             false,
             {{"X-Sentry-Auth", "Sentry sentry_key=fuzz"}}},
        };
    }

    // Applies one to three edits, each at a random byte: overwrite, insert a piece, erase, repeat
    // a stretch, or cut off the rest. Positions count bytes, so an edit may split a character. The
    // result can be empty, or equal to the input when an edit happens to change nothing.
    std::string mutate(std::string text)
    {
        // Besides JSON punctuation these hold a lone surrogate escape, bytes that are not valid
        // UTF-8, and numbers just out of range: 18446744073709551616 is one more than 64 unsigned
        // bits hold, 9223372036854775808 one more than 64 signed bits. The run of 70 brackets is
        // balanced, so on its own it tests depth and not syntax.
        static const std::vector<std::string> pieces = {"[",
                                                        "]",
                                                        "{",
                                                        "}",
                                                        "\"",
                                                        ":",
                                                        ",",
                                                        "\\",
                                                        "\\u0000",
                                                        "\\ud800",
                                                        "\xff",
                                                        "\xc0\x80",
                                                        "null",
                                                        "true",
                                                        "-0",
                                                        "1e999",
                                                        "-1e400",
                                                        "18446744073709551616",
                                                        "9223372036854775808",
                                                        "0.0000001",
                                                        "[[[[[[[[",
                                                        "{\"a\":{\"a\":",
                                                        "\"\"",
                                                        "[]",
                                                        "{}",
                                                        std::string(300, '['),
                                                        std::string(70, '[') + std::string(70, ']')};
        const int steps = 1 + static_cast<int>(_random() % 3);
        // A cut at position 0 empties the text and ends the edits early.
        for (int s = 0; s < steps && !text.empty(); ++s) {
            // The position may equal the length, so pieces can also be appended.
            const std::size_t at = _random() % (text.size() + 1);
            switch (_random() % 5) {
            case 0:
                // Overwriting needs an existing byte, so the end position is moved back by one:
                // with 10 bytes, 10 becomes 9.
                text[std::min(at, text.size() - 1)] = static_cast<char>(_random() % 256);
                break;
            case 1:
                text.insert(at, pieces[_random() % pieces.size()]);
                break;
            case 2:
                // Erases 1 to 8 bytes. At the end of the text this removes nothing, and a count
                // reaching past the end is cut to what is there.
                text.erase(at, 1 + _random() % 8);
                break;
            case 3:
                // substr makes its own copy of up to 15 bytes before the insert moves the text, so
                // the stretch appears twice in a row.
                text.insert(at, text.substr(at, _random() % 16));
                break;
            default:
                text.resize(at);
                break;
            }
        }
        return text;
    }

    // Some of these values suit one claim and not another: the fuzzer's id fits `sub`, and
    // "authenticated" fits `role`, but neither is an expiry time. The id is the fuzzer's own, so
    // no choice here names the victim.
    Json randomValue()
    {
        switch (_random() % 8) {
        case 0:
            return nullptr;
        case 1:
            // The generator yields 32 bits, so the number lies between 0 and 4294967295.
            return static_cast<std::int64_t>(_random());
        case 2:
            return 1e300;
        case 3:
            return Json::array({1, "a"});
        case 4:
            return Json{{"role", "authenticated"}};
        case 5:
            return fuzzer.userId.toStdString();
        case 6:
            return "authenticated";
        default:
            // Arrays nested 64 deep, the innermost one empty.
            return Json::parse(std::string(64, '[') + std::string(64, ']'));
        }
    }

    // A token signed with the server's secret whose header and claims carry values of unexpected types.
    QString oddToken()
    {
        // The usual algorithm name is kept about two times in three.
        Json header{{"alg", _random() % 3 ? Json("HS256") : randomValue()}, {"typ", "JWT"}};
        // A usable set of claims to start from, with an expiry far in the future so that age is no
        // reason to refuse the token.
        Json claims{{"sub", fuzzer.userId.toStdString()}, {"role", "authenticated"}, {"exp", 4102444800}};
        // Each name has a one in three chance of being replaced. `session_id` and `email` are
        // absent above, so they appear only when chosen here.
        for (const char *name : {"sub", "role", "exp", "session_id", "email"}) {
            if (_random() % 3 == 0) {
                claims[name] = randomValue();
            }
        }
        // Tokens use the URL alphabet of Base64 without the trailing equals signs.
        const auto encode = [](const std::string &text) {
            return QByteArray::fromStdString(text).toBase64(QByteArray::Base64UrlEncoding
                                                            | QByteArray::OmitTrailingEquals);
        };
        std::string headerText = header.dump();
        std::string claimText = claims.dump();
        if (_random() % 4 == 0) {
            // The text is damaged after dump(), which throws on strings that are not valid UTF-8.
            claimText = mutate(claimText);
        }
        // Encoding and signing come after the mutation, so the signature fits the damaged claims
        // and cannot be what gives them away.
        const QByteArray input = encode(headerText) + "." + encode(claimText);
        return QString::fromLatin1(
            input + "."
            + encode(QMessageAuthenticationCode::hash(input, jwtSecret, QCryptographicHash::Sha256).toStdString()));
    }

    BackendSession fuzzer;
    BackendSession victim;
    QString fuzzerRestaurant;
    QString victimRestaurant;
    Json victimRows;
    QByteArray jwtSecret;
    // The fixture is built anew for each test, so the sequence starts from the same point on each
    // run.
    std::mt19937 _random{20261215};
};

TEST_F(JsonFuzz, MutatedBodiesAndTokensNeverBreakTheServer)
{
    int sent = 0;
    for (const Seed &seed : seeds()) {
        for (int i = 0; i < kRequestsPerSeed; ++i) {
            const std::string body = mutate(seed.body);
            QString bearer = seed.userToken ? fuzzer.accessToken : server().anonKey();
            // Rounds 3, 7, 11, 15, 19 and 23 take an odd token, also for seeds that otherwise use
            // the anonymous key. The body is mutated in these rounds too.
            if (i % 4 == 3) {
                bearer = oddToken();
            }
            // A copy for each round; appending to the seed's own list would repeat the common
            // headers from the second round on.
            QList<QPair<QByteArray, QByteArray>> headers = seed.headers;
            headers << QPair<QByteArray, QByteArray>{"apikey", server().anonKey().toUtf8()}
                    << QPair<QByteArray, QByteArray>{"Authorization", "Bearer " + bearer.toUtf8()}
                    << QPair<QByteArray, QByteArray>{"Content-Type", "application/json"};
            const BackendResponse reply =
                server().request(seed.method, seed.path, QByteArray::fromStdString(body), headers);
            ++sent;
            // A status of zero or below counts as no answer and ends the test, naming the body
            // that was sent. A status of 500 or more is recorded and the loop goes on, so one run
            // can show several such bodies.
            ASSERT_GT(reply.status, 0) << seed.path.toStdString() << " died on: " << body;
            EXPECT_LT(reply.status, 500) << seed.path.toStdString() << " body: " << body << " -> "
                                         << reply.body.left(300).toStdString();
        }
    }
    EXPECT_EQ(sent, static_cast<int>(seeds().size()) * kRequestsPerSeed);
    EXPECT_EQ(server().request("GET", "/health").status, 200);
    // The first owner's rows may have changed along the way; the victim's must equal the snapshot
    // field by field.
    EXPECT_EQ(victimSnapshot(), victimRows);
    // Asks through a function that the fuzzer also called with damaged arguments, and expects the
    // one feedback stored in SetUp.
    EXPECT_EQ(server()
                  .rest("POST", "/rest/v1/rpc/feedback_feed_page",
                        Json{{"p_restaurant_id", victimRestaurant.toStdString()}}, victim.accessToken)
                  .json()
                  .size(),
              1u);
}

} // namespace
} // namespace backend_tests
