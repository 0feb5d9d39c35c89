// The backend client against the local stand-in backend over loopback: what the wire carries, what the server
// makes of it, and the session's life from sign-in to restore.

#include "platform/backend/backend_client.h"
#include "platform/backend/memory_secret_store.h"
#include "platform/errors/auth_exceptions.h"
#include "platform/errors/postgrest_exception.h"
#include "platform/http/qt_http_client.h"

#include "support/backend_fixture.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QUrl>

using test_support::runTask;
using test_support::waitUntil;
using json = nlohmann::json;

namespace {

const QString kEmail = QStringLiteral("owner@example.test");
const QString kPassword = QStringLiteral("Sup3r-secret!");

class BackendClientLoopback : public ::testing::Test {
protected:
    static void SetUpTestSuite() { _server = new test_support::LocalBackend(); }
    static void TearDownTestSuite()
    {
        delete _server;
        _server = nullptr;
    }

    void SetUp() override
    {
        ASSERT_TRUE(server().isRunning()) << server().errorText().toStdString();
        server().reset();
        ownerId = server().createUser(kEmail, kPassword);
        ASSERT_FALSE(ownerId.isEmpty());
    }

    void TearDown() override
    {
        client.reset();
        transport->close();
    }

    test_support::LocalBackend &server() { return *_server; }

    // A new client on the shared transport and secret store, as at a new start of the program.
    void startClient()
    {
        client.reset();
        ZBackendClientOptions options;
        options.baseUrl = server().baseUrl();
        options.anonKey = server().anonKey();
        options.transport = transport;
        options.secretStore = store;
        options.clock = [this] { return QDateTime::currentMSecsSinceEpoch() + clockOffsetMs; };
        options.autoRefresh = false;
        client = std::make_unique<ZBackendClient>(std::move(options));
        events.clear();
        client->auth().subscribe(&listenerContext, [this](const ZAuthStateChange &change) { events << change.event; });
        runTask(client->initialize());
    }

    void signIn()
    {
        runTask(client->auth().signInWithPassword(kEmail, kPassword));
        ASSERT_TRUE(client->auth().currentSession().has_value());
    }

    json insertRestaurant(const QString &name)
    {
        const nlohmann::ordered_json row = {{"owner_id", ownerId.toStdString()}, {"name", name.toStdString()}};
        return runTask(client->from(QStringLiteral("restaurants")).insert(row).select().single());
    }

    // The raw query strings the server received for `path`, oldest first.
    QStringList receivedQueries(const QString &path)
    {
        QStringList queries;
        for (const auto &entry : server().requestLog(path))
            queries << QString::fromStdString(entry.value("query", ""));
        return queries;
    }

    QString storageKey() const { return ZBackendClient::defaultStorageKey(_server->baseUrl()); }

    std::shared_ptr<ZQtHttpClient> transport = std::make_shared<ZQtHttpClient>();
    std::shared_ptr<ZMemorySecretStore> store = std::make_shared<ZMemorySecretStore>();
    qint64 clockOffsetMs = 0;
    QString ownerId;
    QObject listenerContext;
    QList<ZAuthChangeEvent> events;
    std::unique_ptr<ZBackendClient> client;

private:
    static inline test_support::LocalBackend *_server = nullptr;
};

TEST_F(BackendClientLoopback, FilterValuesReachTheServerIntactAndMatchOnlyTheirRow)
{
    startClient();
    signIn();
    struct Case {
        const char *name;
        const char *encoded; // the value as it stands in the query string
    };
    const Case cases[] = {
        {"Hebdon,John", "Hebdon%2CJohn"},
        {"say \"hi\" it's", "say%20%22hi%22%20it%27s"},
        {"a&select=secret", "a%26select%3Dsecret"},
        {"x#fragment", "x%23fragment"},
        {"owner+tag", "owner%2Btag"},
        {"two  words ", "two%20%20words%20"},
        {"Zürich café", "Z%C3%BCrich%20caf%C3%A9"},
        {"(a,b)", "%28a%2Cb%29"},
        {"100%", "100%25"},
    };
    for (const Case &c : cases)
        insertRestaurant(QString::fromUtf8(c.name));
    // Names the cases above could be mistaken for, had the encoding lost anything on the way.
    for (const char *decoy : {"Hebdon", "a", "x", "owner tag", "two words", "owner"})
        insertRestaurant(QString::fromUtf8(decoy));

    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QString::fromUtf8(c.name);
        server().clearRequestLog();
        const auto byEq = runTask(client->from(QStringLiteral("restaurants"))
                                      .select(QStringLiteral("name"))
                                      .eq(QStringLiteral("name"), name)
                                      .execute());
        ASSERT_EQ(byEq.data.size(), 1u);
        EXPECT_EQ(byEq.data[0]["name"], c.name);
        EXPECT_EQ(receivedQueries(QStringLiteral("/rest/v1/restaurants")),
                  QStringList{QStringLiteral("select=name&name=eq.") + QString::fromLatin1(c.encoded)});

        const auto byIn = runTask(client->from(QStringLiteral("restaurants"))
                                      .select(QStringLiteral("name"))
                                      .in_(QStringLiteral("name"), {name, QStringLiteral("nobody")})
                                      .execute());
        ASSERT_EQ(byIn.data.size(), 1u);
        EXPECT_EQ(byIn.data[0]["name"], c.name);
    }

    // Every name at once in one in-list, plus an exact count.
    QList<ZFilterValue> all;
    for (const Case &c : cases)
        all << ZFilterValue(QString::fromUtf8(c.name));
    const auto counted = runTask(client->from(QStringLiteral("restaurants"))
                                     .select(QStringLiteral("name"))
                                     .in_(QStringLiteral("name"), all)
                                     .countExact()
                                     .execute());
    EXPECT_EQ(counted.data.size(), std::size(cases));
    EXPECT_EQ(counted.count, qint64(std::size(cases)));
}

TEST_F(BackendClientLoopback, SingleAndZeroOrOneRowFollowTheRowCount)
{
    startClient();
    signIn();
    insertRestaurant(QStringLiteral("Alone"));
    insertRestaurant(QStringLiteral("Twin"));
    insertRestaurant(QStringLiteral("Twin"));
    const auto query = [this](const char *name) {
        return client->from(QStringLiteral("restaurants"))
            .select(QStringLiteral("name"))
            .eq(QStringLiteral("name"), name);
    };

    EXPECT_EQ(runTask(query("Alone").single())["name"], "Alone");
    const auto one = runTask(query("Alone").maybeSingle());
    ASSERT_TRUE(one.has_value());
    EXPECT_EQ((*one)["name"], "Alone");
    EXPECT_FALSE(runTask(query("Missing").maybeSingle()).has_value());

    for (const char *name : {"Missing", "Twin"}) {
        SCOPED_TRACE(name);
        try {
            runTask(query(name).single());
            ADD_FAILURE() << "no failure";
        } catch (const PostgrestException &e) {
            EXPECT_EQ(e.code(), QStringLiteral("PGRST116"));
        }
    }
    EXPECT_THROW(runTask(query("Twin").maybeSingle()), PostgrestException);
}

TEST_F(BackendClientLoopback, SessionIsStoredRefreshedBeforeExpiryEndedAndRestored)
{
    startClient();
    EXPECT_FALSE(client->auth().currentSession().has_value());

    // Sign-in: the session is kept in the secret store and its token opens the owner's rows.
    signIn();
    const ZAuthSession first = *client->auth().currentSession();
    ASSERT_TRUE(first.expiresAt.has_value());
    EXPECT_EQ(client->auth().currentUser()->id, ownerId);
    EXPECT_TRUE(store->contains(storageKey()));
    ASSERT_TRUE(waitUntil([&] { return events.contains(ZAuthChangeEvent::signedIn); }));
    insertRestaurant(QStringLiteral("Mine"));
    EXPECT_EQ(runTask(client->from(QStringLiteral("restaurants")).select().execute()).data.size(), 1u);

    // Far from expiry the check sends nothing; shortly before it the session is refreshed at the server.
    server().clearRequestLog();
    runTask(client->auth().runAutoRefreshCheck());
    EXPECT_TRUE(server().requestLog(QStringLiteral("/auth/v1/token")).empty());
    clockOffsetMs = (*first.expiresAt - QDateTime::currentSecsSinceEpoch() - 60) * 1000;
    runTask(client->auth().runAutoRefreshCheck());
    EXPECT_EQ(receivedQueries(QStringLiteral("/auth/v1/token")),
              QStringList{QStringLiteral("grant_type=refresh_token")});
    // (Within the same second the server may sign the same access token again; the refresh token is new.)
    const ZAuthSession refreshed = *client->auth().currentSession();
    EXPECT_NE(refreshed.refreshToken, first.refreshToken);
    EXPECT_EQ(json::parse(store->value(storageKey()).toStdString())["refresh_token"],
              refreshed.refreshToken.toStdString());
    EXPECT_EQ(events.last(), ZAuthChangeEvent::tokenRefreshed);
    EXPECT_EQ(runTask(client->from(QStringLiteral("restaurants")).select().execute()).data.size(), 1u);

    // Restore: a new start finds the stored session and needs no request for a session that is still valid.
    clockOffsetMs = 0;
    server().clearRequestLog();
    startClient();
    ASSERT_TRUE(client->auth().currentSession().has_value());
    EXPECT_EQ(client->auth().currentSession()->accessToken, refreshed.accessToken);
    EXPECT_TRUE(server().requestLog(QStringLiteral("/auth/v1/token")).empty());
    ASSERT_TRUE(waitUntil([&] { return !events.isEmpty(); }));
    EXPECT_EQ(events.first(), ZAuthChangeEvent::initialSession);

    // Expiry: a start after the access token ran out refreshes the stored session at the server.
    server().advanceClock(double(*refreshed.expiresAt - QDateTime::currentSecsSinceEpoch() + 120));
    clockOffsetMs = (*refreshed.expiresAt - QDateTime::currentSecsSinceEpoch() + 120) * 1000;
    startClient();
    EXPECT_EQ(receivedQueries(QStringLiteral("/auth/v1/token")),
              QStringList{QStringLiteral("grant_type=refresh_token")});
    ASSERT_TRUE(client->auth().currentSession().has_value());
    const ZAuthSession afterExpiry = *client->auth().currentSession();
    EXPECT_NE(afterExpiry.accessToken, refreshed.accessToken);
    EXPECT_EQ(runTask(client->from(QStringLiteral("restaurants")).select().execute()).data.size(), 1u);

    // Sign-out: the server ends the session (its refresh token no longer works) and nothing stays stored.
    runTask(client->auth().signOut());
    EXPECT_FALSE(client->auth().currentSession().has_value());
    EXPECT_FALSE(store->contains(storageKey()));
    EXPECT_EQ(events.last(), ZAuthChangeEvent::signedOut);
    const auto reuse = server().rest("POST", QStringLiteral("/auth/v1/token?grant_type=refresh_token"),
                                     test_support::Json{{"refresh_token", afterExpiry.refreshToken.toStdString()}});
    EXPECT_EQ(reuse.status, 400) << reuse.body.toStdString();
    EXPECT_TRUE(runTask(client->from(QStringLiteral("restaurants")).select().execute()).data.empty());

    // A start after sign-out has no session to restore.
    startClient();
    EXPECT_FALSE(client->auth().currentSession().has_value());
}

TEST_F(BackendClientLoopback, AStoredSessionTheServerNoLongerKnowsEndsAtStart)
{
    startClient();
    signIn();
    const QByteArray stored = store->value(storageKey());
    runTask(client->auth().signOut());

    // The store still holds the old session (as after a sign-out on another machine); it has run out meanwhile.
    store->setValue(storageKey(), stored);
    const qint64 expiresAt = *ZAuthSession::fromStoredJson(json::parse(stored.toStdString()))->expiresAt;
    clockOffsetMs = (expiresAt - QDateTime::currentSecsSinceEpoch() + 60) * 1000;
    server().advanceClock(double(expiresAt - QDateTime::currentSecsSinceEpoch() + 60));
    startClient();
    EXPECT_FALSE(client->auth().currentSession().has_value());
    EXPECT_FALSE(store->contains(storageKey()));
    ASSERT_TRUE(waitUntil([&] { return !events.isEmpty(); }));
    EXPECT_EQ(events.last(), ZAuthChangeEvent::initialSession);
}

} // namespace
