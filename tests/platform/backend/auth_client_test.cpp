/*
 * Drives the auth part of a ZBackendClient with a fake transport, an in-memory secret store and a
 * clock the test sets by hand. A test prepares the server's answer first, runs the call to its
 * end, then compares the request sent, the session in memory, the JSON in the store and the events
 * announced. Creating the client again over the same store plays a restart. Tokens differ by
 * expiry or subject, which is how a test tells sessions apart. Where calls must overlap, a gate
 * holds the answer back until they have started.
 */
#include "fake_http_client.h"

#include "platform/backend/backend_client.h"
#include "platform/backend/backend_error_parser.h"
#include "platform/backend/jwt.h"
#include "platform/backend/memory_secret_store.h"
#include "platform/backend/pkce.h"
#include "platform/errors/auth_exceptions.h"
#include "platform/errors/http_exceptions.h"
#include "platform/errors/timeout_exception.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

using test_support::runTask;
using test_support::waitUntil;
using json = nlohmann::json;

namespace {

// In seconds, like the times in tokens and sessions, while the clock given to the client counts
// milliseconds. Other times in the tests are offsets from this one.
constexpr qint64 startSeconds = 1'700'000'000;
// The session's JSON lies under this key, and the PKCE verifier under the same key with
// "-code-verifier" appended.
const QString storageKey = QStringLiteral("sb-abcd-auth-token");

// The third part is a constant, not a signature computed over the other two. Equal arguments give
// equal tokens, so a test that needs two different ones has to vary the expiry, subject or email.
QByteArray makeJwt(qint64 exp, const std::string &sub = "user-1", const std::string &email = "owner@example.com")
{
    const json payload = {{"sub", sub}, {"exp", exp}, {"email", email}, {"role", "authenticated"}};
    const auto part = [](const std::string &text) {
        // Tokens use the URL alphabet of Base64 without padding.
        return QByteArray::fromStdString(text).toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    };
    return part(R"({"alg":"HS256","typ":"JWT"})") + '.' + part(payload.dump()) + '.' + "c2lnbmF0dXJl";
}

std::string userJson(const std::string &id = "user-1")
{
    return json{{"id", id},
                {"email", "owner@example.com"},
                {"user_metadata", {{"name", "Ana"}, {"language", "de-DE"}}},
                {"created_at", "2025-01-01T00:00:00Z"}}
        .dump();
}

// A token response whose JWT expires at `exp`; `expires_at` deliberately disagrees, the token's claim wins.
std::string sessionJson(const QByteArray &accessToken, const std::string &refreshToken)
{
    // A session received from the server ends `expires_in` after it arrived: signed in at
    // startSeconds, it ends at startSeconds + 3600. Put straight into the store, this JSON has no
    // `received_at`, and then the `exp` inside the token decides.
    return json{{"access_token", accessToken.toStdString()},
                {"token_type", "bearer"},
                {"expires_in", 3600},
                {"expires_at", 1},
                {"refresh_token", refreshToken},
                {"user", json::parse(userJson())}}
        .dump();
}

// Writes the result through a pointer, so the target has to outlive the coroutine. It is set on
// success alone; after a failure it stays empty and the exception stays in the returned task.
QCoro::Task<void> refreshInto(ZAuthClient *auth, std::optional<ZAuthSession> *out)
{
    *out = co_await auth->refreshSession();
}

// Holds what outlasts a client: transport, store, clock, listener context and the collected events
// and logs. A test can therefore replace the client and still see what the earlier one stored,
// sent and announced.
class AuthClientTest : public ::testing::Test {
protected:
    AuthClientTest() { createClient(); }

    // Can be called again to play a restart. The transport, store and tick are taken over here, so
    // a test that changes one of them must call this again for it to count. The clock is read
    // through the fixture, so a new nowMs counts at once.
    void createClient()
    {
        ZBackendClientOptions options;
        options.baseUrl = QStringLiteral("https://abcd.example.co");
        options.anonKey = QStringLiteral("anon-key");
        options.transport = http;
        options.secretStore = store;
        options.logger = [this](ZBackendLogLevel level, const QString &line) {
            logs << line;
            if (level == ZBackendLogLevel::warning)
                warnings << line;
        };
        options.clock = [this] { return nowMs; };
        options.autoRefreshTick = tick;
        client = std::make_unique<ZBackendClient>(std::move(options));
        auth().subscribe(&listenerContext, [this](const ZAuthStateChange &change) { events << change; });
    }

    ZAuthClient &auth() { return client->auth(); }

    // Adds one request to the transport's list, which the tests that count requests include in
    // their numbers. The password is spelled out again where the request body and the log lines
    // are checked, so a change here has to be made there too.
    void signIn(const QByteArray &token, const std::string &refresh = "refresh-1")
    {
        http->replyJson(200, sessionJson(token, refresh));
        runTask(auth().signInWithPassword("owner@example.com", "pa$$word+1"));
    }

    QStringList eventNames() const
    {
        QStringList names;
        for (const auto &e : events)
            names << ZAuthStateChange::eventName(e.event);
        return names;
    }

    json storedSession() const { return json::parse(store->value(storageKey).toStdString()); }

    std::shared_ptr<FakeHttpClient> http = std::make_shared<FakeHttpClient>();
    std::shared_ptr<ZMemorySecretStore> store = std::make_shared<ZMemorySecretStore>();
    qint64 nowMs = startSeconds * 1000;
    std::chrono::milliseconds tick = std::chrono::seconds(30);
    QObject listenerContext;
    QList<ZAuthStateChange> events;
    QStringList logs;
    QStringList warnings;
    // Declared last so that it is destroyed first, while the members its logger, clock and
    // listener refer to still exist.
    std::unique_ptr<ZBackendClient> client;
};

TEST(JwtTest, ReadsClaimsAndRefusesMalformedTokens)
{
    const QByteArray token = makeJwt(startSeconds + 60, "u-9", "a@b.c");
    EXPECT_EQ(ZJwt::expiry(token), startSeconds + 60);
    EXPECT_EQ(ZJwt::subject(token), "u-9");
    EXPECT_EQ(ZJwt::email(token), "a@b.c");
    // Refused for different reasons: nothing at all, two parts instead of three, a middle part
    // that is not Base64, and one that decodes to valid JSON but to an array instead of an object.
    for (const QByteArray &bad : {QByteArray(), QByteArray("a.b"), QByteArray("a.!!!.c"),
                                  QByteArray("a.") + QByteArray("[1]").toBase64(QByteArray::Base64UrlEncoding) + ".c"})
        EXPECT_FALSE(ZJwt::decodePayload(bad).has_value()) << bad.constData();
}

TEST_F(AuthClientTest, SignInStoresTheSessionAndAnnouncesIt)
{
    runTask(client->initialize());
    const QByteArray token = makeJwt(startSeconds + 3600);
    signIn(token);

    const ZHttpRequest &sent = http->requests.last();
    EXPECT_EQ(sent.method, "POST");
    EXPECT_EQ(sent.url.toString(), "https://abcd.example.co/auth/v1/token?grant_type=password");
    EXPECT_EQ(sent.body, R"({"email":"owner@example.com","password":"pa$$word+1"})");
    EXPECT_EQ(sent.header("apikey"), "anon-key");
    EXPECT_EQ(sent.header("Authorization"), "Bearer anon-key");
    EXPECT_EQ(sent.header("Content-Type"), "application/json");

    const auto session = auth().currentSession();
    ASSERT_TRUE(session.has_value());
    // Its lifetime from when it arrived, not the token's `exp` nor `expires_at`.
    EXPECT_EQ(session->expiresAt, startSeconds + 3600);
    EXPECT_EQ(auth().currentUser()->id, "user-1");
    EXPECT_EQ(auth().currentUser()->userMetadata["language"], "de-DE");
    EXPECT_EQ(storedSession()["access_token"], token.toStdString());
    EXPECT_EQ(storedSession()["refresh_token"], "refresh-1");
    // The Authorization header is the second entry of the list, so the index depends on the order
    // in which the client builds its headers.
    EXPECT_EQ(client->authHeaders()[1].second, "Bearer " + token);
    EXPECT_EQ(
        client->from("restaurants").buildRequest(ZPostgrestQueryBuilder::Cardinality::list).header("Authorization"),
        "Bearer " + token);

    QCoreApplication::processEvents();
    EXPECT_EQ(eventNames(), QStringList({"initialSession", "signedIn"}));
    EXPECT_TRUE(events.last().session.has_value());
}

TEST_F(AuthClientTest, ServiceErrorsBecomeTypedFailures)
{
    struct Case {
        int status;
        const char *body;
        const char *type;
        const char *message;
        const char *code;
    };
    // The rows cover the shapes an error body can take. A textual `error_code` or `code` becomes
    // the code, while a number such as 500 leaves it empty. The text comes from `msg`, `message`
    // or `error_description`, or is the raw body when that is not JSON. Status 500 and 502 give
    // the retryable type whatever the body looks like; a 400 that cannot be parsed gives the
    // unknown type.
    const Case cases[] = {
        {400, R"({"code":400,"error_code":"invalid_credentials","msg":"Invalid login credentials"})",
         "AuthApiException", "Invalid login credentials", "invalid_credentials"},
        {400, R"({"code":"email_not_confirmed","message":"Email not confirmed"})", "AuthApiException",
         "Email not confirmed", "email_not_confirmed"},
        {422,
         R"({"code":"weak_password","message":"Password should be at least 6 characters.","weak_password":{"reasons":["length"]}})",
         "AuthWeakPasswordException", "Password should be at least 6 characters.", "weak_password"},
        {400, R"({"error":"invalid_request","error_description":"refresh_token required"})", "AuthApiException",
         "refresh_token required", ""},
        {500, R"({"code":500,"msg":"Internal error","error_id":"x"})", "AuthRetryableFetchException", "Internal error",
         ""},
        {502, "<html>bad gateway</html>", "AuthRetryableFetchException", "<html>bad gateway</html>", ""},
        {400, "not json", "AuthUnknownException", "not json", ""},
    };
    for (const auto &c : cases) {
        http->reply(c.status, c.body);
        try {
            runTask(auth().signInWithPassword("a@b.c", "x"));
            // Reached when nothing was thrown. It records the failure without ending the test, so
            // the remaining rows still run.
            ADD_FAILURE() << c.body;
        } catch (const AuthException &e) {
            // Caught by the base class, so the concrete type is compared by its name.
            EXPECT_EQ(e.typeName(), c.type) << c.body;
            EXPECT_EQ(e.message(), c.message) << c.body;
            EXPECT_EQ(e.code(), c.code) << c.body;
            EXPECT_EQ(e.statusCode(), c.status) << c.body;
        }
    }
    try {
        http->replyJson(422,
                        R"({"code":"weak_password","message":"Weak","weak_password":{"reasons":["length","pwned"]}})");
        runTask(auth().signInWithPassword("a@b.c", "x"));
    } catch (const AuthWeakPasswordException &e) {
        EXPECT_EQ(e.reasons(), QStringList({"length", "pwned"}));
    }
    EXPECT_FALSE(auth().currentSession().has_value());
}

TEST_F(AuthClientTest, TransportFailuresKeepTheirTextInTheRetryableFailure)
{
    // The message carries the kind of failure as well as its text. A timeout also gives its
    // duration as hours, minutes, seconds and microseconds, so 12 s reads 0:00:12.000000.
    const std::pair<std::exception_ptr, const char *> failures[] = {
        {std::make_exception_ptr(TimeoutException(QStringLiteral("Deadline exceeded"), std::chrono::seconds(12))),
         "TimeoutException after 0:00:12.000000: Deadline exceeded"},
        {std::make_exception_ptr(ClientSocketException(QStringLiteral("Connection refused"))),
         "ClientException with SocketException: Connection refused"},
    };
    for (const auto &[failure, text] : failures) {
        http->fail(failure);
        try {
            runTask(auth().signInWithPassword("a@b.c", "x"));
            ADD_FAILURE() << text;
        } catch (const AuthRetryableFetchException &e) {
            EXPECT_EQ(e.message(), text);
            // No response arrived, so there is no status. This sets the failure apart from a 500
            // or 502, which has the same type but carries its status.
            EXPECT_FALSE(e.statusCode().has_value());
        }
    }
}

TEST_F(AuthClientTest, RestoresAValidSessionWithoutARequestAndReplaysItToLateListeners)
{
    const QByteArray token = makeJwt(startSeconds + 3600);
    // Stored without an arrival time, so the token's `exp` counts. It lies an hour ahead of the
    // clock, and the session is taken over as it is.
    store->setValue(storageKey, QByteArray::fromStdString(sessionJson(token, "stored-refresh")));
    runTask(client->initialize());
    EXPECT_TRUE(http->requests.isEmpty());
    ASSERT_TRUE(auth().currentSession().has_value());
    EXPECT_EQ(auth().currentSession()->refreshToken, "stored-refresh");

    QList<ZAuthStateChange> late;
    QObject lateContext;
    auth().subscribe(&lateContext, [&](const ZAuthStateChange &change) { late << change; });
    EXPECT_TRUE(late.isEmpty()); // the replay comes on the next loop turn, not inside subscribe
    ASSERT_TRUE(waitUntil([&] { return !late.isEmpty(); }));
    EXPECT_EQ(late.first().event, ZAuthChangeEvent::initialSession);
    EXPECT_EQ(late.first().session->accessToken, token);

    // A listener that hears a newer event before its replay runs gets no stale replay after it.
    QList<ZAuthChangeEvent> second;
    QObject secondContext;
    auth().subscribe(&secondContext, [&](const ZAuthStateChange &change) { second << change.event; });
    http->reply(204);
    runTask(auth().signOut());
    QCoreApplication::processEvents();
    EXPECT_EQ(second, QList<ZAuthChangeEvent>({ZAuthChangeEvent::signedOut}));
}

TEST_F(AuthClientTest, AnExpiredStoredSessionIsRefreshedOrEndedAtStart)
{
    const QByteArray expired = makeJwt(startSeconds - 10);
    // The token ended ten seconds ago. The `expires_in` of 3600 in the same JSON does not save it,
    // because without an arrival time there is nothing to count it from.
    store->setValue(storageKey, QByteArray::fromStdString(sessionJson(expired, "old-refresh")));
    const QByteArray fresh = makeJwt(startSeconds + 3600);
    http->replyJson(200, sessionJson(fresh, "new-refresh"));
    runTask(client->initialize());
    ASSERT_EQ(http->requests.size(), 1);
    EXPECT_EQ(http->requests[0].url.toString(), "https://abcd.example.co/auth/v1/token?grant_type=refresh_token");
    EXPECT_EQ(http->requests[0].body, R"({"refresh_token":"old-refresh"})");
    EXPECT_EQ(auth().currentSession()->accessToken, fresh);
    EXPECT_EQ(storedSession()["refresh_token"], "new-refresh");
    QCoreApplication::processEvents();
    // A refresh during the start is not announced on its own: listeners hear one initialSession,
    // which comes with the start.
    EXPECT_EQ(eventNames(), QStringList({"initialSession"}));

    // Next start: the stored refresh token was revoked meanwhile.
    nowMs += 7200 * 1000;
    http->replyJson(400,
                    R"({"code":"refresh_token_not_found","message":"Invalid Refresh Token: Refresh Token Not Found"})");
    events.clear();
    // The stored session arrived at startSeconds and lasts 3600 s. The clock now stands at
    // startSeconds + 7200, so this client has to refresh it at its start and meets the refusal.
    createClient();
    runTask(client->initialize());
    EXPECT_FALSE(auth().currentSession().has_value());
    EXPECT_FALSE(store->contains(storageKey));
    QCoreApplication::processEvents();
    ASSERT_FALSE(events.isEmpty());
    // The start is announced even when it ends without a session, so a listener learns that nobody
    // is signed in.
    EXPECT_EQ(events.last().event, ZAuthChangeEvent::initialSession);
    EXPECT_FALSE(events.last().session.has_value());
}

TEST_F(AuthClientTest, AnExpiredSessionSurvivesAStartWithoutNetwork)
{
    store->setValue(storageKey, QByteArray::fromStdString(sessionJson(makeJwt(startSeconds - 10), "old-refresh")));
    http->fail(std::make_exception_ptr(ClientSocketException(QStringLiteral("Network is unreachable"))));
    runTask(client->initialize());
    // A failed connection says nothing about the refresh token, so the session is kept although it
    // has expired. A refusal by the server, in contrast, removes it.
    ASSERT_TRUE(auth().currentSession().has_value());
    EXPECT_TRUE(auth().currentSession()->isExpired(nowMs / 1000));
    EXPECT_TRUE(store->contains(storageKey));
}

TEST_F(AuthClientTest, RefreshesShortlyBeforeExpiryOnTheClock)
{
    tick = std::chrono::milliseconds(5);
    // The client made by the constructor has the tick of 30 s; the shorter one needs a new client.
    createClient();
    runTask(client->initialize());
    signIn(makeJwt(startSeconds + 3600));
    const qsizetype afterSignIn = http->requests.size();

    // Far from expiry the ticks send nothing.
    for (int i = 0; i < 5; ++i)
        runTask(auth().runAutoRefreshCheck());
    EXPECT_EQ(http->requests.size(), afterSignIn);

    // Within three ticks of expiry the running timer refreshes.
    const QByteArray fresh = makeJwt(startSeconds + 7200);
    // Prepared before the clock moves, because the timer may send the refresh as soon as the loop
    // turns.
    http->replyJson(200, sessionJson(fresh, "refresh-2"));
    // Three ticks of 5 ms are 15 ms, and 10 ms before the end lies within them.
    nowMs = (startSeconds + 3600) * 1000 - 10;
    ASSERT_TRUE(waitUntil([&] { return auth().currentSession()->accessToken == fresh; }));
    EXPECT_EQ(http->requests.last().body, R"({"refresh_token":"refresh-1"})");
    EXPECT_EQ(storedSession()["refresh_token"], "refresh-2");
    EXPECT_EQ(eventNames().last(), "tokenRefreshed");
    // The timer goes on ticking, but the new session has its full 3600 s ahead, so a second
    // refresh is not due.
    EXPECT_EQ(http->requests.size(), afterSignIn + 1);
}

// Callers that join a refresh already running each get the new session, and the client keeps it: its user, its
// tokens, the one in the store, the bearer of the next request, and a refresh token for the next renewal.
TEST_F(AuthClientTest, ConcurrentRefreshesShareOneRequest)
{
    runTask(client->initialize());
    signIn(makeJwt(startSeconds + 3600));
    const QByteArray fresh = makeJwt(startSeconds + 7200);
    http->replyJson(200, sessionJson(fresh, "refresh-2"));
    // Keeps the answer back until the gate opens. Without it the first refresh could be over
    // before the others start, and they would send requests of their own instead of joining.
    auto gate = http->holdLast();

    std::optional<ZAuthSession> first;
    std::optional<ZAuthSession> second;
    std::optional<ZAuthSession> third;
    auto a = refreshInto(&auth(), &first);
    auto b = refreshInto(&auth(), &second);
    auto c = refreshInto(&auth(), &third);
    gate->open();
    // Each optional is filled when its caller's refresh has returned, so this waits for all three
    // and not just for the one that sent the request.
    ASSERT_TRUE(waitUntil([&] { return first && second && third; }));
    for (const auto *session : {&first, &second, &third}) {
        EXPECT_EQ((*session)->accessToken, fresh);
        EXPECT_EQ((*session)->refreshToken, "refresh-2");
        EXPECT_EQ((*session)->user.id, "user-1");
    }
    EXPECT_EQ(http->requests.size(), 2); // the sign-in and one refresh
    ASSERT_TRUE(auth().currentSession().has_value());
    EXPECT_EQ(auth().currentSession()->accessToken, fresh);
    EXPECT_EQ(auth().currentSession()->refreshToken, "refresh-2");
    EXPECT_EQ(auth().currentUser()->id, "user-1");
    EXPECT_EQ(client->authHeaders()[1].second, "Bearer " + fresh);
    EXPECT_EQ(storedSession()["refresh_token"], "refresh-2");

    http->replyJson(200, sessionJson(makeJwt(startSeconds + 10800), "refresh-3"));
    runTask(auth().refreshSession());
    // Sends the token the shared refresh brought, not the refresh-1 of the sign-in, so the client
    // really went on with the new one.
    EXPECT_EQ(http->requests.last().body, R"({"refresh_token":"refresh-2"})");
    EXPECT_EQ(auth().currentSession()->refreshToken, "refresh-3");
}

// A clock that runs ahead of the server's (or behind it): a new session is fresh for its `expires_in` from when it
// arrived, whatever its token's `exp` says on this clock, also once restored from the store. A session stored
// without the time it arrived (by an earlier version) still expires at its token's `exp`.
TEST_F(AuthClientTest, ASessionLastsItsLifetimeFromWhenItArrivedWhateverTheClockSays)
{
    // The token's `exp` is fixed at startSeconds + 3600. With the clock 3600 s ahead it equals the
    // present moment, and with five hours it is four hours past, so going by it would end the
    // session on arrival. With the clock 3600 s behind, it would add an hour too many. At 0 both
    // ways of counting agree.
    for (const qint64 aheadSeconds : {qint64(3600), qint64(5 * 3600), qint64(-3600), qint64(0)}) {
        SCOPED_TRACE(aheadSeconds);
        // A store of its own for each round, or the start would restore the session of the round
        // before.
        store = std::make_shared<ZMemorySecretStore>();
        nowMs = (startSeconds + aheadSeconds) * 1000;
        createClient();
        runTask(client->initialize());
        // The token says it ends at startSeconds + 3600 on the server's clock; it lasts 3600 s.
        signIn(makeJwt(startSeconds + 3600));
        ASSERT_TRUE(auth().currentSession().has_value());
        EXPECT_FALSE(auth().currentSession()->isExpired(nowMs / 1000));
        EXPECT_EQ(auth().currentSession()->expiresAt, startSeconds + aheadSeconds + 3600);
        EXPECT_EQ(storedSession()["received_at"], startSeconds + aheadSeconds);

        // Ten minutes later a start restores it without a request; shortly before its end it is due again.
        nowMs += 600 * 1000;
        const qsizetype sent = http->requests.size();
        createClient();
        runTask(client->initialize());
        ASSERT_TRUE(auth().currentSession().has_value());
        EXPECT_EQ(http->requests.size(), sent);
        EXPECT_FALSE(auth().currentSession()->isExpired(nowMs / 1000));
        // Of 3600 s, 600 have passed and 3000 are left. Ten seconds before that end the session
        // already counts as expired, so isExpired keeps a margin of at least that much.
        EXPECT_TRUE(auth().currentSession()->isExpired(nowMs / 1000 + 3000 - 10));
    }

    // Stored by an earlier version: no `received_at`, so the token's `exp` decides.
    store = std::make_shared<ZMemorySecretStore>();
    nowMs = startSeconds * 1000;
    store->setValue(storageKey, QByteArray::fromStdString(sessionJson(makeJwt(startSeconds + 600), "old-refresh")));
    createClient();
    runTask(client->initialize());
    ASSERT_TRUE(auth().currentSession().has_value());
    EXPECT_EQ(auth().currentSession()->expiresAt, startSeconds + 600);
    EXPECT_FALSE(auth().currentSession()->isExpired(nowMs / 1000));
}

// A refresh still running when the client is destroyed: the caller that started it and the one that joined it
// both end with a failure instead of waiting for ever.
TEST_F(AuthClientTest, CallersOfARefreshCutShortByTheClientsEndAllEnd)
{
    runTask(client->initialize());
    signIn(makeJwt(startSeconds + 3600));
    http->replyJson(200, sessionJson(makeJwt(startSeconds + 7200), "refresh-2"));
    auto gate = http->holdLast();

    int ended = 0;
    int failed = 0;
    // The coroutines use the captures of this lambda after they resume, so it is a named local
    // that outlives them. Another kind of exception would skip the count of ended calls, and the
    // wait below would fail.
    const auto refresh = [&](ZAuthClient *auth) -> QCoro::Task<void> {
        try {
            co_await auth->refreshSession();
        } catch (const ZStateError &) {
            ++failed;
        }
        ++ended;
    };
    auto first = refresh(&auth());
    auto joined = refresh(&auth());
    // Both calls are still suspended here, one on the held answer and one on the refresh it
    // joined. The gate opens afterwards, so the answer comes when the client no longer exists.
    client.reset();
    gate->open();
    ASSERT_TRUE(waitUntil([&] { return ended == 2; }));
    EXPECT_EQ(failed, 2);
}

TEST_F(AuthClientTest, ARefusedRefreshTokenEndsTheSession)
{
    runTask(client->initialize());
    signIn(makeJwt(startSeconds + 3600));
    http->replyJson(400, R"({"code":"refresh_token_already_used","message":"Invalid Refresh Token: Already Used"})");
    EXPECT_THROW(runTask(auth().refreshSession()), AuthApiException);
    EXPECT_FALSE(auth().currentSession().has_value());
    EXPECT_FALSE(store->contains(storageKey));
    EXPECT_EQ(eventNames().last(), "signedOut");

    // With the session gone, refreshing and updating the user fail before anything is sent. The
    // two requests counted below are the sign-in and the refused refresh.
    EXPECT_THROW(runTask(auth().refreshSession()), AuthSessionMissingException);
    EXPECT_THROW(runTask(auth().updateUser({std::nullopt, QStringLiteral("new"), std::nullopt})),
                 AuthSessionMissingException);
    EXPECT_EQ(http->requests.size(), 2);
}

TEST_F(AuthClientTest, SignOutRemovesTheLocalSessionEvenWhenTheServerForgotIt)
{
    // Pairs the server's answer to the sign-out with whether the caller sees a failure. The local
    // session has to be gone in either case.
    struct Case {
        std::function<void(FakeHttpClient &)> reply;
        bool fails;
    };
    // A 403 or 401 that says the session or its token is not accepted counts as success, since
    // there is nothing left to end on the server. A connection that fails is passed on to the
    // caller, but after the local session was removed.
    const Case cases[] = {
        {[](FakeHttpClient &h) { h.reply(204); }, false},
        {[](FakeHttpClient &h) {
             h.replyJson(
                 403,
                 R"({"code":"session_not_found","message":"Session from session_id claim in JWT does not exist"})");
         },
         false},
        {[](FakeHttpClient &h) {
             h.replyJson(401, R"({"code":"no_authorization","message":"This endpoint requires a valid Bearer token"})");
         },
         false},
        {[](FakeHttpClient &h) {
             h.fail(std::make_exception_ptr(ClientSocketException(QStringLiteral("Connection refused"))));
         },
         true},
    };
    runTask(client->initialize());
    for (const auto &c : cases) {
        const QByteArray token = makeJwt(startSeconds + 3600);
        // Each round needs a new sign-in, because the sign-out before it removed the session.
        signIn(token);
        c.reply(*http);
        if (c.fails)
            EXPECT_THROW(runTask(auth().signOut()), AuthRetryableFetchException);
        else
            EXPECT_NO_THROW(runTask(auth().signOut()));
        const ZHttpRequest &sent = http->requests.last();
        EXPECT_EQ(sent.url.toString(), "https://abcd.example.co/auth/v1/logout?scope=local");
        EXPECT_EQ(sent.header("Authorization"), "Bearer " + token);
        // Without a body, and still with its type (Qt warns about a POST without one and sends a form type).
        EXPECT_TRUE(sent.body.isEmpty());
        EXPECT_EQ(sent.header("Content-Type"), "application/json");
        EXPECT_FALSE(auth().currentSession().has_value());
        EXPECT_FALSE(store->contains(storageKey));
        EXPECT_EQ(eventNames().last(), "signedOut");
        EXPECT_EQ(client->authHeaders()[1].second, "Bearer anon-key");
    }
    // Without a session nothing is sent.
    const qsizetype sent = http->requests.size();
    runTask(auth().signOut());
    EXPECT_EQ(http->requests.size(), sent);
}

TEST_F(AuthClientTest, PkceVerifierIsStoredAndExchangedForASession)
{
    runTask(client->initialize());
    http->replyJson(200, "{}");
    runTask(auth().resetPasswordForEmail("owner+tag@example.com", "http://portal/password-reset/update?tryApp=true"));
    // A copy, because more requests are added to the list before the test ends.
    const ZHttpRequest reset = http->requests.last();
    // Compared fully encoded, the way it is sent: the `?` and `=` of the redirect address must be
    // escaped, or they would read as parts of the outer query.
    EXPECT_EQ(reset.url.toString(QUrl::FullyEncoded),
              "https://abcd.example.co/auth/v1/"
              "recover?redirect_to=http%3A%2F%2Fportal%2Fpassword-reset%2Fupdate%3FtryApp%3Dtrue");
    const json body = json::parse(reset.body.toStdString());
    EXPECT_EQ(body["email"], "owner+tag@example.com");
    EXPECT_EQ(body["code_challenge_method"], "s256");
    const QByteArray verifier = store->value(storageKey + "-code-verifier");
    // PKCE asks for a verifier of at least 43 characters.
    ASSERT_GE(verifier.size(), 43);
    // The server gets the challenge derived from the verifier, while the verifier itself stays in
    // the store until the exchange.
    EXPECT_EQ(body["code_challenge"], ZPkce::challenge(verifier).toStdString());

    // After a restart the verifier comes from the store.
    createClient();
    runTask(client->initialize());
    http->replyJson(200, sessionJson(makeJwt(startSeconds + 3600), "refresh-p"));
    // The link's session is held aside: neither stored nor announced.
    const ZAuthSession held = runTask(auth().exchangeLinkCode("auth-code-1"));
    EXPECT_EQ(http->requests.last().url.toString(), "https://abcd.example.co/auth/v1/token?grant_type=pkce");
    EXPECT_EQ(http->requests.last().body,
              QByteArray(R"({"auth_code":"auth-code-1","code_verifier":")") + verifier + R"("})");
    EXPECT_FALSE(store->contains(storageKey + "-code-verifier"));
    EXPECT_EQ(held.refreshToken, "refresh-p");
    EXPECT_FALSE(auth().currentSession().has_value());

    const qsizetype sent = http->requests.size();
    // The exchange used up the stored verifier. Without one, a second code is refused locally and
    // no request goes out.
    EXPECT_THROW(runTask(auth().exchangeLinkCode("auth-code-2")), AuthPKCEGrantCodeExchangeError);
    EXPECT_EQ(http->requests.size(), sent);
}

TEST_F(AuthClientTest, SignUpVerifyResendAndUpdateUser)
{
    runTask(client->initialize());
    // Confirmation needed: a bare user, no session and no event.
    http->replyJson(200, userJson("new-user"));
    // Keeps the keys in the order written, which the comparison of the body as text needs. A plain
    // json object sorts them and would put `language` before `name`.
    const nlohmann::ordered_json data = {{"name", "Ana"}, {"language", "de-DE"}, {"newsletter_consent", true}};
    const auto signedUp =
        runTask(auth().signUp("ana@example.com", "secret-pw", data, "http://portal/verify-email?tryApp=true"));
    EXPECT_FALSE(signedUp.session.has_value());
    ASSERT_TRUE(signedUp.user.has_value());
    EXPECT_EQ(signedUp.user->id, "new-user");
    const ZHttpRequest &signup = http->requests.last();
    EXPECT_TRUE(signup.url.toString(QUrl::FullyEncoded)
                    .endsWith("/auth/v1/signup?redirect_to=http%3A%2F%2Fportal%2Fverify-email%3FtryApp%3Dtrue"));
    // Compares just the beginning, because the challenge that follows depends on the verifier
    // generated for this call.
    EXPECT_TRUE(signup.body.startsWith(
        R"({"email":"ana@example.com","password":"secret-pw","data":{"name":"Ana","language":"de-DE","newsletter_consent":true},"code_challenge":")"));
    EXPECT_FALSE(auth().currentSession().has_value());

    http->replyJson(200, "{}");
    runTask(auth().resend(ZOtpType::signup, "ana@example.com", "http://portal/verify-email?tryApp=true"));
    EXPECT_EQ(http->requests.last().body, R"({"type":"signup","email":"ana@example.com"})");

    const QByteArray token = makeJwt(startSeconds + 3600);
    http->replyJson(200, sessionJson(token, "refresh-r"));
    runTask(auth().verifyOtp(ZOtpType::recovery, "hash-123"));
    EXPECT_EQ(http->requests.last().body, R"({"type":"recovery","token_hash":"hash-123"})");
    EXPECT_EQ(eventNames().last(), "passwordRecovery");
    EXPECT_TRUE(store->contains(storageKey));

    json updated = json::parse(userJson());
    updated["user_metadata"]["language"] = "fr-FR";
    http->replyJson(200, updated.dump());
    // One of the three fields is set, and the body holds that one alone: an empty field is left
    // out instead of being sent as null, which could be read as clearing it.
    const ZAuthUser user = runTask(auth().updateUser({std::nullopt, QStringLiteral("new-password"), std::nullopt}));
    EXPECT_EQ(http->requests.last().method, "PUT");
    EXPECT_EQ(http->requests.last().body, R"({"password":"new-password"})");
    EXPECT_EQ(http->requests.last().header("Authorization"), "Bearer " + token);
    EXPECT_EQ(user.userMetadata["language"], "fr-FR");
    // The user in the answer replaces the one in the current session, in memory and in the store,
    // while the tokens stay as they were.
    EXPECT_EQ(auth().currentUser()->userMetadata["language"], "fr-FR");
    EXPECT_EQ(storedSession()["user"]["user_metadata"]["language"], "fr-FR");
    EXPECT_EQ(eventNames().last(), "userUpdated");

    http->replyJson(422,
                    R"({"code":"same_password","message":"New password should be different from the old password."})");
    try {
        runTask(auth().updateUser({std::nullopt, QStringLiteral("new-password"), std::nullopt}));
        ADD_FAILURE();
    } catch (const AuthApiException &e) {
        EXPECT_EQ(e.code(), "same_password");
    }
}

TEST_F(AuthClientTest, WithoutACredentialStoreTheSessionLivesInMemory)
{
    // Set before initialize, which finds out whether the store can be used and gives the one
    // warning. The sign-in afterwards neither tries to write nor warns again.
    store->setAvailable(false);
    runTask(client->initialize());
    EXPECT_FALSE(auth().isPersistent());
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings[0].contains("memory only"));
    signIn(makeJwt(startSeconds + 3600));
    EXPECT_TRUE(auth().currentSession().has_value());
    EXPECT_EQ(store->writeCount(), 0);
    EXPECT_EQ(warnings.size(), 1);
}

TEST_F(AuthClientTest, LogLinesCarryNoSecrets)
{
    runTask(client->initialize());
    const QByteArray token = makeJwt(startSeconds + 3600);
    signIn(token, "refresh-secret-1");
    const QByteArray token2 = makeJwt(startSeconds + 7200);
    http->replyJson(200, sessionJson(token2, "refresh-secret-2"));
    runTask(auth().refreshSession());
    http->replyJson(200, sessionJson(token, "refresh-secret-3"));
    runTask(auth().verifyOtp(ZOtpType::recovery, "token-hash-secret"));
    http->replyJson(400, R"({"code":"invalid_credentials","message":"Invalid login credentials"})");
    EXPECT_THROW(runTask(auth().signInWithPassword("owner@example.com", "wrong-secret-pw")), AuthApiException);
    http->replyJson(200, "{}");
    runTask(auth().resetPasswordForEmail("owner@example.com"));
    http->reply(204);
    runTask(auth().signOut());

    const QByteArray verifier = store->value(storageKey + "-code-verifier");
    // An empty verifier would be found in any line, and an empty log would let the loop below pass
    // without checking anything.
    ASSERT_FALSE(verifier.isEmpty());
    ASSERT_FALSE(logs.isEmpty());
    for (const QString &line : std::as_const(logs)) {
        // The shared beginning "refresh-secret" covers all three refresh tokens used above.
        for (const QByteArray &secret : {QByteArray("pa$$word+1"), QByteArray("wrong-secret-pw"), token, token2,
                                         QByteArray("refresh-secret"), QByteArray("token-hash-secret"), verifier})
            EXPECT_FALSE(line.contains(QString::fromUtf8(secret))) << line.toStdString();
    }
}

// A link's session waits beside the current one until it is installed; ending it leaves the current one alone.
TEST_F(AuthClientTest, aLinkSessionIsHeldAsideUntilInstalledAndEndingItKeepsTheCurrentOne)
{
    const QByteArray current = makeJwt(startSeconds + 3600);
    signIn(current);
    const auto before = events.size();
    // Has the same expiry as the current token, so the other subject and email are what make the
    // two differ.
    const QByteArray held = makeJwt(startSeconds + 3600, "user-2", "other@example.com");
    http->replyJson(200, sessionJson(held, "refresh-link"));
    const ZAuthSession session = runTask(auth().verifyLinkToken(ZOtpType::recovery, "hash-9"));
    EXPECT_EQ(http->requests.last().body, R"({"type":"recovery","token_hash":"hash-9"})");
    EXPECT_EQ(session.accessToken, held);
    EXPECT_EQ(auth().currentSession()->accessToken, current);
    EXPECT_EQ(storedSession()["access_token"], current.toStdString());
    // Compared by count, so an event of any kind during the verification would show.
    EXPECT_EQ(events.size(), before);

    // Ended with its own token; a failure to end it is only logged.
    http->reply(204);
    runTask(auth().discardSession(session));
    EXPECT_EQ(http->requests.last().url.toString(), "https://abcd.example.co/auth/v1/logout?scope=local");
    EXPECT_EQ(http->requests.last().header("Authorization"), "Bearer " + held);
    http->replyJson(500, R"({"code":500,"msg":"Internal error"})");
    runTask(auth().discardSession(session));
    EXPECT_EQ(auth().currentSession()->accessToken, current);
    EXPECT_EQ(events.size(), before);

    // Installed: stored and announced as the link's kind.
    runTask(auth().installLinkSession(session, ZAuthChangeEvent::passwordRecovery));
    EXPECT_EQ(auth().currentSession()->accessToken, held);
    EXPECT_EQ(storedSession()["access_token"], held.toStdString());
    EXPECT_EQ(eventNames().last(), "passwordRecovery");
}

} // namespace
