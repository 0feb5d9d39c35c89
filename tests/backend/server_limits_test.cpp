#include "backend_test_support.h"
#include "raw_connection.h"

#include "request_log.h"

#include <httplib.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QThread>

#include <sys/stat.h>

#include <atomic>
#include <set>
#include <thread>
#include <vector>

namespace backend_tests {
namespace {

// A connection that sends the start of a request and then nothing (or a byte now and then).
std::unique_ptr<RawConnection> slowClient(quint16 port)
{
    auto client = std::make_unique<RawConnection>(port);
    if (client->connected()) {
        client->send("GET /health HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: ");
    }
    return client;
}

TEST(ServerLimits, SlowRequestsDoNotStarveOthers)
{
    // A read limit long enough that the slow connections are certainly still held while the others are served.
    LocalBackend server(LocalBackend::Options{false, {"--read-timeout-ms", "600000"}});
    ASSERT_TRUE(server.isRunning()) << server.errorText().toStdString();
    std::vector<std::unique_ptr<RawConnection>> slow;
    for (int i = 0; i < 40; ++i) {
        slow.push_back(slowClient(server.port()));
        ASSERT_TRUE(slow.back()->connected());
    }
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(server.request("GET", "/health").status, 200);
        EXPECT_EQ(server.rest("GET", "/rest/v1/app_versions?select=id").status, 200);
    }
    for (const auto &client : slow) {
        EXPECT_FALSE(client->closedWithin(0));
    }
}

TEST(ServerLimits, ARequestMustArriveWithinTheReadTimeHoweverSlowlyItTrickles)
{
    LocalBackend server(LocalBackend::Options{false, {"--read-timeout-ms", "1000"}});
    ASSERT_TRUE(server.isRunning()) << server.errorText().toStdString();
    std::vector<std::unique_ptr<RawConnection>> slow;
    for (int i = 0; i < 4; ++i) {
        slow.push_back(slowClient(server.port()));
        ASSERT_TRUE(slow.back()->connected());
    }
    // Each connection sends one more header byte whenever 50 ms pass without an answer; the server must still end
    // it. Bounded at 400 rounds (20 s), far past the read time.
    std::vector<bool> closed(slow.size(), false);
    for (int round = 0; round < 400 && std::find(closed.begin(), closed.end(), false) != closed.end(); ++round) {
        for (std::size_t i = 0; i < slow.size(); ++i) {
            if (!closed[i]) {
                closed[i] = slow[i]->closedWithin(50) || !slow[i]->send("a");
            }
        }
    }
    EXPECT_EQ(std::count(closed.begin(), closed.end(), true), 4);
    EXPECT_EQ(server.request("GET", "/health").status, 200);
}

TEST(ServerLimits, WhenEverySlotIsTakenANewConnectionTakesTheSlotOfTheOneThatWaitedLongest)
{
    // Slow heads are let go after ten minutes only: what ends them here is that newer connections need their slots.
    LocalBackend server(LocalBackend::Options{false, {"--read-timeout-ms", "600000", "--max-connections", "16"}});
    ASSERT_TRUE(server.isRunning()) << server.errorText().toStdString();
    std::vector<std::unique_ptr<RawConnection>> slow;
    for (int i = 0; i < 48; ++i) {
        slow.push_back(slowClient(server.port()));
        ASSERT_TRUE(slow.back()->connected());
    }
    // The 32 that came first gave their slots up to the 32 after them, each answered that the server is busy.
    for (std::size_t i = 0; i < 32; ++i) {
        const QList<RawAnswer> answers = splitAnswers(slow[i]->receive(20000));
        ASSERT_EQ(answers.size(), 1) << i;
        EXPECT_EQ(answers[0].status, 503) << i;
        EXPECT_TRUE(answers[0].head.toLower().contains("retry-after: 1")) << i;
        EXPECT_TRUE(slow[i]->closedWithin(20000)) << i;
    }
    for (std::size_t i = 32; i < slow.size(); ++i) {
        EXPECT_FALSE(slow[i]->closedWithin(0)) << i;
    }
    // While the rest go on sending a byte at a time, every other client is served.
    for (int probe = 0; probe < 20; ++probe) {
        for (const auto &client : slow) {
            client->send("a");
        }
        EXPECT_EQ(server.request("GET", "/health").status, 200) << probe;
    }
}

TEST(ServerLimits, EveryRequestOnNewConnectionsIsAnswered)
{
    // Far more new connections than slots: each that loses its slot to a newer one is answered that the server is
    // busy (and sends nothing then); each that is still held sends its request and is answered.
    LocalBackend server(LocalBackend::Options{false, {"--max-connections", "8"}});
    ASSERT_TRUE(server.isRunning()) << server.errorText().toStdString();
    constexpr int kConnections = 1000;
    std::vector<std::unique_ptr<RawConnection>> clients;
    for (int i = 0; i < kConnections; ++i) {
        clients.push_back(std::make_unique<RawConnection>(server.port()));
        ASSERT_TRUE(clients.back()->connected());
    }
    int served = 0;
    for (int i = 0; i < kConnections; ++i) {
        const RawConnection &client = *clients[static_cast<std::size_t>(i)];
        QByteArray received = client.receive(1, 1);
        if (received.isEmpty()) {
            client.send("GET /health HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
        }
        received += client.receive(30000);
        const QList<RawAnswer> answers = splitAnswers(received);
        ASSERT_EQ(answers.size(), 1) << i;
        EXPECT_TRUE(answers[0].status == 200
                    || (answers[0].status == 503 && answers[0].head.toLower().contains("retry-after: 1")))
            << i << ": " << answers[0].head.toStdString();
        served += answers[0].status == 200 ? 1 : 0;
    }
    EXPECT_GT(served, 0);
}

TEST(ServerLimits, AClientThatDoesNotReadItsAnswerSoonLosesItsSlot)
{
    // As many connections as slots ask for a large file and never read it. Before the whole answer's time passes,
    // they are let go and another client is served.
    LocalBackend server(LocalBackend::Options{false, {"--max-connections", "8"}});
    ASSERT_TRUE(server.isRunning()) << server.errorText().toStdString();
    ASSERT_TRUE(server.writeStorageFile("quenlar_public/downloads/large.bin", QByteArray(8 * 1024 * 1024, 'x')));
    std::vector<std::unique_ptr<RawConnection>> stalled;
    for (int i = 0; i < 8; ++i) {
        stalled.push_back(std::make_unique<RawConnection>(server.port(), 2048));
        ASSERT_TRUE(stalled.back()->connected());
        ASSERT_TRUE(stalled.back()->send(
            "GET /storage/v1/object/public/quenlar_public/downloads/large.bin HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"));
    }
    // Each has its answer under way (some of its bytes are in) when the other client comes.
    for (const auto &client : stalled) {
        ASSERT_TRUE(client->receive(20000, 1).startsWith("HTTP/1.1 200"));
    }
    // The whole answer may take ten seconds; a client that takes none of its bytes for two is let go sooner.
    QDeadlineTimer deadline(6000);
    int status = 0;
    while (status != 200 && !deadline.hasExpired()) {
        status = server.request("GET", "/health").status;
    }
    EXPECT_EQ(status, 200);
}

TEST(ServerLimits, OneOwnerCannotTakeEveryWorker)
{
    LocalBackend server;
    ASSERT_TRUE(server.isRunning()) << server.errorText().toStdString();
    ASSERT_FALSE(server.createUser("greedy@x.test", "secret-pass-1").isEmpty());
    ASSERT_FALSE(server.createUser("other@x.test", "secret-pass-1").isEmpty());
    const BackendSession greedy = server.signIn("greedy@x.test", "secret-pass-1");
    const BackendSession other = server.signIn("other@x.test", "secret-pass-1");
    // Every read of the greedy owner is held while it is handled: more of them than the server has workers.
    test_support::RouteInjection hold;
    hold.path = "/rest/v1/feedbacks";
    hold.method = "GET";
    hold.held = true;
    const int held = server.inject(hold);
    constexpr int kReads = 60;
    std::atomic<int> greedyAnswered{0};
    std::atomic<int> greedyFailed{0};
    std::vector<std::thread> reads;
    const std::string anon = server.anonKey().toStdString();
    for (int i = 0; i < kReads; ++i) {
        reads.emplace_back([&] {
            httplib::Client client("127.0.0.1", server.port());
            client.set_read_timeout(120, 0);
            const auto reply =
                client.Get("/rest/v1/feedbacks?select=id",
                           {{"apikey", anon}, {"Authorization", "Bearer " + greedy.accessToken.toStdString()}});
            greedyFailed += reply && reply->status == 200 ? 0 : 1;
            ++greedyAnswered;
        });
    }
    QDeadlineTimer deadline(60000);
    while (server.requestLog("/rest/v1/feedbacks").size() < 8 && !deadline.hasExpired()) {
        QThread::msleep(10);
    }
    // The other owner and a probe are served while every read of the greedy one is still held.
    httplib::Client client("127.0.0.1", server.port());
    client.set_read_timeout(30, 0);
    const auto otherRead =
        client.Get("/rest/v1/restaurants?select=id",
                   {{"apikey", anon}, {"Authorization", "Bearer " + other.accessToken.toStdString()}});
    ASSERT_TRUE(otherRead);
    EXPECT_EQ(otherRead->status, 200);
    EXPECT_EQ(server.request("GET", "/health").status, 200);
    EXPECT_EQ(greedyAnswered.load(), 0);

    server.release(held);
    for (std::thread &read : reads) {
        read.join();
    }
    EXPECT_EQ(greedyFailed.load(), 0);
}

class ServerUnderLoad : public BackendTest {};

TEST_F(ServerUnderLoad, ParallelSignInsReadsAndWritesAllAnswerCorrectly)
{
    const BackendSession owner = newOwner("busy@example.test");
    const QString restaurant = createRestaurant(owner, "Busy");
    // 96 wrong passwords for one address: past the limit of failed sign-ins, which is not what is shown here.
    server().setConfig(Json{{"sign_in_failures_per_address", 1000}, {"sign_in_failures_per_client", 1000}});
    const std::string token = owner.accessToken.toStdString();
    const std::string anon = server().anonKey().toStdString();
    constexpr int kThreads = 12;
    constexpr int kRounds = 8;
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            httplib::Client client("127.0.0.1", server().port());
            client.set_read_timeout(30, 0);
            const httplib::Headers user{{"apikey", anon}, {"Authorization", "Bearer " + token}};
            for (int i = 0; i < kRounds; ++i) {
                const auto wrong =
                    client.Post("/auth/v1/token?grant_type=password", {{"apikey", anon}},
                                R"({"email":"busy@example.test","password":"wrong"})", "application/json");
                const auto write = client.Post("/rest/v1/feedbacks", user,
                                               Json{{"restaurant_id", restaurant.toStdString()},
                                                    {"rating", 1 + (t + i) % 5},
                                                    {"comment", std::to_string(t) + "/" + std::to_string(i)}}
                                                   .dump(),
                                               "application/json");
                const auto read = client.Get("/rest/v1/restaurants?select=name", user);
                const bool ok =
                    wrong && wrong->status == 400
                    && Json::parse(wrong->body, nullptr, false).value("error_code", "") == "invalid_credentials"
                    && write && write->status == 201 && read && read->status == 200
                    && Json::parse(read->body, nullptr, false) == Json::array({Json{{"name", "Busy"}}});
                failures += ok ? 0 : 1;
            }
        });
    }
    for (std::thread &thread : threads) {
        thread.join();
    }
    EXPECT_EQ(failures.load(), 0);
    const Json rows = server().serviceRest("GET", "/rest/v1/feedbacks?select=comment").json();
    std::set<std::string> comments;
    for (const Json &row : rows) {
        comments.insert(row["comment"].get<std::string>());
    }
    EXPECT_EQ(comments.size(), static_cast<std::size_t>(kThreads * kRounds));
}

TEST_F(ServerUnderLoad, TheRequestLogKeepsNoPasswordsAndTheDatabaseIsPrivate)
{
    server().createUser("log@example.test", "very-secret-password");
    ASSERT_FALSE(server().signIn("log@example.test", "very-secret-password").accessToken.isEmpty());
    server().rest("POST", "/auth/v1/signup", Json{{"email", "other@example.test"}, {"password", "another-secret"}});
    const std::string log = server().requestLog().dump();
    EXPECT_EQ(log.find("very-secret-password"), std::string::npos);
    EXPECT_EQ(log.find("another-secret"), std::string::npos);
    EXPECT_NE(log.find("[redacted]"), std::string::npos);
    EXPECT_NE(log.find("log@example.test"), std::string::npos);

    struct stat status {};
    const QString database = QFileInfo(server().storageDir()).dir().filePath("backend.sqlite3");
    ASSERT_EQ(::stat(database.toLocal8Bit().constData(), &status), 0) << database.toStdString();
    EXPECT_EQ(status.st_mode & 0777, 0600u);
}

TEST(RequestLog, KeepsABoundedNumberOfShortenedEntries)
{
    backend::RequestLog log;
    const std::size_t extra = 7;
    for (std::size_t i = 0; i < backend::RequestLog::kMaxEntries + extra; ++i) {
        log.add({"POST",
                 "/p",
                 "",
                 {},
                 {},
                 i == backend::RequestLog::kMaxEntries + extra - 1 ? std::string(100000, 'x') : "{}",
                 "t"});
    }
    const Json entries = log.entries({});
    ASSERT_EQ(entries.size(), backend::RequestLog::kMaxEntries);
    EXPECT_EQ(entries[0]["id"], static_cast<std::int64_t>(extra + 1));
    EXPECT_EQ(entries.back()["body"].get<std::string>().size(), backend::RequestLog::kMaxBodyBytes);
    EXPECT_EQ(entries.back()["body_size"], 100000);
    EXPECT_EQ(backend::RequestLog::keptBody(R"({"a":[{"Password":"p"}],"refresh_token":"r","email":"e"})"),
              R"({"a":[{"Password":"[redacted]"}],"refresh_token":"[redacted]","email":"e"})");
    log.clear();
    EXPECT_EQ(log.entries({}), Json::array());
}

} // namespace
} // namespace backend_tests
