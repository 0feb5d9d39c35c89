/*
 * Drives a running backend past its bounds on connections, sign-ins, headers, bodies, JSON
 * elements, ranges and kept crash events, and checks that the excess is refused while ordinary
 * requests are still served. RawConnection is used where the bytes on the wire matter, such as
 * headers sent without their body, and httplib or the server's own helpers where the answer is
 * enough. The tests of load stop requests with a held RouteInjection, probe the server meanwhile,
 * then release the hold before they join the threads waiting on it. Plain TEST cases start a
 * server of their own, and the fixture classes work on server().
 */
#include "backend_test_support.h"
#include "raw_connection.h"

#include <httplib.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace backend_tests {
namespace {

// Takes the three digits after the nine characters of "HTTP/1.1 ", so "HTTP/1.1 413 ..." gives
// 413. An empty reply or one that starts differently gives 0, which equals no expected status and
// so fails the comparison.
int statusOf(const QByteArray &reply) { return reply.startsWith("HTTP/1.1 ") ? reply.mid(9, 3).toInt() : 0; }

TEST(ServerBounds, IdleConnectionsHoldNoWorker)
{
    // Idle connections are let go only after a minute: all of them are still held while the others are served.
    LocalBackend server(LocalBackend::Options{false, {"--read-timeout-ms", "60000"}});
    ASSERT_TRUE(server.isRunning()) << server.errorText().toStdString();
    ASSERT_FALSE(server.createUser("owner@x.test", "secret-pass-1").isEmpty());
    const BackendSession owner = server.signIn("owner@x.test", "secret-pass-1");
    // Owns the connections, so they stay open until the test ends. Declared after the server, the
    // vector is destroyed first.
    std::vector<std::unique_ptr<RawConnection>> idle;
    for (int i = 0; i < 300; ++i) {
        idle.push_back(std::make_unique<RawConnection>(server.port()));
        ASSERT_TRUE(idle.back()->connected());
    }
    EXPECT_EQ(server.request("GET", "/health").status, 200);
    EXPECT_EQ(server.rest("GET", "/rest/v1/restaurants?select=id", nullptr, owner.accessToken).status, 200);
    // A wait of 0 asks for the state at this moment. A count of 0 shows that all 300 connections
    // outlasted both requests, so these were not served merely because idle connections had been
    // dropped.
    EXPECT_EQ(std::count_if(idle.begin(), idle.end(), [](const auto &c) { return c->closedWithin(0); }), 0);
}

TEST(ServerBounds, IdleAndKeptAliveConnectionsAreClosedAfterTheirBounds)
{
    LocalBackend server(LocalBackend::Options{false, {"--read-timeout-ms", "500"}});
    ASSERT_TRUE(server.isRunning()) << server.errorText().toStdString();
    // One connection never sends a byte and the other completes a request and then falls silent,
    // so the limit is shown both before a first request and between two requests.
    RawConnection idle(server.port());
    RawConnection kept(server.port());
    ASSERT_TRUE(idle.connected() && kept.connected());
    ASSERT_TRUE(kept.send("GET /health HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"));
    const QList<RawAnswer> answers = splitAnswers(kept.receive(20000));
    ASSERT_EQ(answers.size(), 1);
    EXPECT_EQ(answers[0].status, 200);
    // The answer does not announce a close, so the close seen next comes from the silence after it
    // and not from this request.
    EXPECT_FALSE(answers[0].head.toLower().contains("connection: close"));
    EXPECT_TRUE(kept.closedWithin(0));
    EXPECT_TRUE(idle.closedWithin(20000));

    // One connection serves at most 1000 requests: the last of them is answered with "Connection: close".
    QByteArray requests;
    // One request more than the bound, all sent in one go on one connection, so that no pause
    // between them can run into the 500 ms limit.
    for (int i = 0; i < 1001; ++i) {
        requests += "GET /health HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    }
    RawConnection many(server.port());
    ASSERT_TRUE(many.send(requests));
    const QList<RawAnswer> served = splitAnswers(many.receive(60000));
    // The 1001st request gets no answer. Index 998 is the 999th answer, which still leaves the
    // connection open, and index 999 is the 1000th, which announces the close.
    ASSERT_EQ(served.size(), 1000);
    EXPECT_FALSE(served[998].head.toLower().contains("connection: close"));
    EXPECT_TRUE(served[999].head.toLower().contains("connection: close"));
}

TEST(ServerBounds, SignInsPastTheirBoundAreAnsweredAtOnceWith503)
{
    LocalBackend server;
    ASSERT_TRUE(server.isRunning()) << server.errorText().toStdString();
    ASSERT_FALSE(server.createUser("owner@x.test", "secret-pass-1").isEmpty());
    // The session is taken before the token route is held below, since its token is needed while
    // that route is blocked.
    const BackendSession owner = server.signIn("owner@x.test", "secret-pass-1");
    // The bound on the sign-in workers is what is shown, not the limit of failed sign-ins that guessing meets first.
    server.setConfig(Json{{"sign_in_failures_per_address", 1000}, {"sign_in_failures_per_client", 1000}});
    // Every sign-in holds its worker until the test lets them go, however slow the machine: the lane's workers and
    // queue fill, and the rest of 300 must not queue without bound.
    test_support::RouteInjection slow;
    slow.path = "/auth/v1/token";
    slow.held = true;
    const int held = server.inject(slow);
    constexpr int kSignIns = 300;
    // The client threads write these counters while the test's own thread polls them, hence
    // atomics.
    std::atomic<int> answered{0};
    std::atomic<int> busy{0};
    std::atomic<int> failed{0};
    std::vector<std::thread> threads;
    const std::string anon = server.anonKey().toStdString();
    for (int i = 0; i < kSignIns; ++i) {
        // The threads use the test's locals by reference, so they must be joined before it
        // returns. Up to the joins only EXPECT is used: a failed ASSERT would return early and
        // destroy joinable threads, which ends the whole process.
        threads.emplace_back([&] {
            httplib::Client client("127.0.0.1", server.port());
            // Longer than the 60 seconds the test may wait below, so a held sign-in does not give
            // up first and count as failed.
            client.set_read_timeout(120, 0);
            const auto reply =
                client.Post("/auth/v1/token?grant_type=password", {{"apikey", anon}},
                            R"({"email":"owner@x.test","password":"wrong-password"})", "application/json");
            // Sorts each outcome: a 503 with Retry-After was turned away by the bound, and a 400
            // got a worker and had its wrong password refused. Anything else counts as failed,
            // including no reply and a 503 without the header.
            if (reply && reply->status == 503 && reply->has_header("Retry-After")) {
                ++busy;
            } else if (!reply || reply->status != 400) {
                ++failed;
            }
            ++answered;
        });
    }
    // While the first sign-ins still wait, everything else is served.
    QDeadlineTimer deadline(60000);
    // Waits for 150 of the 300 to be turned away, which proves that the lane is full. After 60
    // seconds the test goes on and the count at the end reports the failure.
    while (busy < kSignIns / 2 && !deadline.hasExpired()) {
        QThread::msleep(10);
    }
    EXPECT_EQ(server.request("GET", "/health").status, 200);
    EXPECT_EQ(server.rest("GET", "/rest/v1/restaurants?select=id", nullptr, owner.accessToken).status, 200);
    // Fewer answers than sign-ins means that some were still held, so the two requests above were
    // served beside a full lane and not after it had emptied.
    EXPECT_LT(answered.load(), kSignIns);
    // Must come before the joins: the held sign-ins are answered only once they are let go.
    server.release(held);
    for (std::thread &thread : threads) {
        thread.join();
    }
    EXPECT_GE(busy.load(), kSignIns / 2);
    EXPECT_EQ(failed.load(), 0);
}

// Fixture for the bounds on a single request. The tests on large bodies share the helper that
// keeps one body occupying the budget while others arrive.
class RequestBounds : public BackendTest {
protected:
    // Posts `body` to /rest/v1/restaurants on `poster` and waits until its request is held while it is handled (its
    // body read, its room in the body budget taken). `status` is -1 until it is answered (0: no answer). Gives the
    // hold to release.
    int holdLargeBody(const httplib::Headers &headers, const std::string &body, std::atomic<int> &status,
                      std::thread &poster)
    {
        test_support::RouteInjection hold;
        hold.path = "/rest/v1/restaurants";
        hold.method = "POST";
        hold.held = true;
        // Only the first matching POST is held, so later requests to the same path pass.
        hold.times = 1;
        const int held = server().inject(hold);
        // Set before the thread starts, so the thread's result cannot be overwritten by it.
        status = -1;
        // The thread keeps references to the caller's headers, body and status. They must outlive
        // it, and the caller has to release the hold and then join `poster`.
        poster = std::thread([this, &headers, &body, &status] {
            httplib::Client client("127.0.0.1", server().port());
            client.set_read_timeout(120, 0);
            const auto reply = client.Post("/rest/v1/restaurants", headers, body, "application/json");
            status = reply ? reply->status : 0;
        });
        QDeadlineTimer deadline(60000);
        while (server().requestLog("/rest/v1/restaurants").empty() && !deadline.hasExpired()) {
            QThread::msleep(10);
        }
        // EXPECT and not ASSERT, since ASSERT cannot be used in a function that returns a value.
        // The count of one also requires that the test has sent nothing to this path before.
        EXPECT_EQ(server().requestLog("/rest/v1/restaurants").size(), 1u);
        return held;
    }
};

TEST_F(RequestBounds, HeadersAndBodiesBeyondTheirBoundsAreRefusedBeforeTheyAreRead)
{
    // Ends after a complete header line but without the blank line, so that a case can add its own
    // length and close the headers.
    const QByteArray start = "POST /auth/v1/token?grant_type=password HTTP/1.1\r\nHost: 127.0.0.1\r\napikey: "
                             + server().anonKey().toUtf8() + "\r\nContent-Type: application/json\r\n";
    // About 3.3 KB in all, so it is the number of headers that goes beyond a bound and not their
    // size.
    QByteArray manyHeaders = "GET /health HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    for (int i = 0; i < 200; ++i) {
        manyHeaders += "X-Filler-" + QByteArray::number(i) + ": x\r\n";
    }
    // Eight lines of some 6000 bytes each stay below the 8 KB for one line, while their sum of
    // 48,000 bytes is too much.
    QByteArray largeHeaders = "GET /health HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    for (int i = 0; i < 8; ++i) {
        largeHeaders += "X-Large-" + QByteArray::number(i) + ": " + QByteArray(6000, 'y') + "\r\n";
    }
    const struct {
        const char *what;
        QByteArray request;
        int status;
    } cases[] = {
        // Only the headers are sent: the answer may not wait for a body the route has no use for.
        {"a large body for sign-in", start + "Content-Length: 10485760\r\n\r\n", 413},
        {"a large body for an envelope", "POST /api/1/envelope/ HTTP/1.1\r\nContent-Length: 30000000\r\n\r\n", 413},
        {"200 headers", manyHeaders + "\r\n", 431},
        {"48 KB of headers", largeHeaders + "\r\n", 431},
        {"a header line beyond 8 KB", "GET /health HTTP/1.1\r\nX-Long: " + QByteArray(9000, 'z') + "\r\n\r\n", 431},
    };
    // Each case gets a new connection, so a refusal that closes one cannot affect the next.
    for (const auto &c : cases) {
        RawConnection connection(server().port());
        ASSERT_TRUE(connection.connected());
        ASSERT_TRUE(connection.send(c.request)) << c.what;
        EXPECT_EQ(statusOf(connection.receive(20000)), c.status) << c.what;
    }
    EXPECT_EQ(server().request("GET", "/health").status, 200);
}

TEST_F(RequestBounds, JsonBodiesAreParsedWithinABoundOnTheirElements)
{
    const BackendSession owner = newOwner("json@x.test");
    // 600,001 empty arrays in only 1.8 MB, so the number of elements is met and not the size of
    // the body. The last one is added without a comma to keep the JSON valid.
    QByteArray many = "[";
    for (int i = 0; i < 600000; ++i) {
        many += "[],";
    }
    many += "[]]";
    const BackendResponse reply = server().request("POST", "/rest/v1/restaurants", many,
                                                   {{"apikey", server().anonKey().toUtf8()},
                                                    {"Authorization", "Bearer " + owner.accessToken.toUtf8()},
                                                    {"Content-Type", "application/json"}});
    EXPECT_EQ(reply.status, 400);
    // Rows that are arrays could earn a 400 for other reasons. The word in the details shows that
    // the bound on elements gave it.
    EXPECT_NE(reply.json().value("details", "").find("elements"), std::string::npos) << reply.body.toStdString();
}

TEST_F(RequestBounds, AByteRangeIsAnsweredAloneAndSeveralRangesAreRefused)
{
    // 100 different ten-digit numbers make 1000 bytes, so a slice taken at a wrong offset does not
    // match.
    QByteArray content;
    for (int i = 0; i < 100; ++i) {
        content += QByteArray::number(1000000000 + i);
    }
    ASSERT_TRUE(server().writeStorageFile("quenlar_public/downloads/notes.txt", content));
    const QString path = "/storage/v1/object/public/quenlar_public/downloads/notes.txt";
    const BackendResponse one = server().request("GET", path, {}, {{"Range", "bytes=10-19"}});
    EXPECT_EQ(one.status, 206);
    // Both ends of a byte range are included: 10-19 is ten bytes, here the second number,
    // 1000000001.
    EXPECT_EQ(one.body, content.mid(10, 10));
    EXPECT_EQ(one.header("content-range"), "bytes 10-19/1000");
    QByteArray ranges = "bytes=0-0";
    for (int i = 1; i < 2500; ++i) {
        ranges += "," + QByteArray::number(i % 1000) + "-" + QByteArray::number(i % 1000);
    }
    // Cut to 7000 bytes to stay below the 8 KB for a header line. About 900 ranges remain, and the
    // answer is about them and not a 431.
    const BackendResponse many = server().request("GET", path, {}, {{"Range", ranges.left(7000)}});
    EXPECT_EQ(many.status, 416);
    EXPECT_TRUE(many.body.isEmpty());
    EXPECT_EQ(server().request("GET", path, {}, {{"Range", "bytes=5000-"}}).status, 416);
}

TEST_F(RequestBounds, ARangeHeaderCannotLiftTheRowCap)
{
    const BackendSession owner = newOwner("range@x.test");
    const std::string restaurant = createRestaurant(owner, "Ranged").toStdString();
    Json rows = Json::array();
    // 100 rows more than the cap of 1000, so a lifted cap would show. The ratings run from 1 to 5
    // and start again.
    for (int i = 0; i < 1100; ++i) {
        rows.push_back(Json{{"restaurant_id", restaurant}, {"rating", 1 + i % 5}});
    }
    ASSERT_EQ(server().insertRows("feedbacks", rows).size(), 1100u);
    // Ranges count rows from 0 with both ends included. From 0 to 9223372036854775807 is 2^63
    // rows, one more than a signed 64-bit number holds. From 1050 on, 1100 - 1050 = 50 rows are
    // left, and a start past the last row gives an empty list with status 200.
    const struct {
        QByteArray range;
        std::size_t rows;
    } cases[] = {
        {"0-9223372036854775807", 1000}, // its row count does not fit in a number
        {"1-9223372036854775807", 1000}, {"1050-9223372036854775807", 50}, {"0-9", 10}, {"9223372036854775807-", 0},
    };
    for (const auto &c : cases) {
        const BackendResponse reply = server().rest("GET", "/rest/v1/feedbacks?select=id&order=id", nullptr,
                                                    owner.accessToken, {{"Range", c.range}});
        EXPECT_EQ(reply.status, 200) << c.range.toStdString() << ": " << reply.body.left(200).toStdString();
        EXPECT_EQ(reply.json().size(), c.rows) << c.range.toStdString();
    }
}

TEST_F(RequestBounds, LargeBodiesAreReadOnlyAFewAtATime)
{
    // 249,000 rows in 13 MB: within the bounds of a body and of its JSON elements, and many times that in memory
    // once read. While one is handled (here held before it is read), another waits for it and then gets a 503.
    const BackendSession owner = newOwner("bodies@x.test");
    std::string large = "[";
    for (int i = 0; i < 249000; ++i) {
        // Each row takes 54 bytes and a comma, so 249,000 of them come to about 13.7 million
        // bytes.
        large += std::string(i ? "," : "") + R"({"comment":")" + std::string(40, 'x') + R"("})";
    }
    large += "]";
    const httplib::Headers headers{{"apikey", server().anonKey().toStdString()},
                                   {"Authorization", "Bearer " + owner.accessToken.toStdString()}};
    std::atomic<int> first;
    std::thread firstBody;
    const int held = holdLargeBody(headers, large, first, firstBody);

    httplib::Client client("127.0.0.1", server().port());
    client.set_read_timeout(120, 0);
    // Goes to another path than the held request, so the hold does not match it: what delays and
    // refuses it is the room the first body takes.
    const auto second = client.Post("/rest/v1/feedbacks", headers, large, "application/json");
    ASSERT_TRUE(second) << httplib::to_string(second.error());
    EXPECT_EQ(second->status, 503) << second->body.substr(0, 200);
    EXPECT_TRUE(second->has_header("Retry-After"));
    // Small bodies are not held up by the large ones.
    EXPECT_EQ(server().rest("GET", "/rest/v1/restaurants?select=id", nullptr, owner.accessToken).status, 200);

    server().release(held);
    firstBody.join();
    // Which status the first body gets does not matter here, only that it was handled: neither
    // refused as busy nor left without an answer.
    EXPECT_NE(first.load(), 503);
    EXPECT_NE(first.load(), 0);
    // The same body as the refused one, so the only change is the room that the first has given
    // back.
    const auto again = client.Post("/rest/v1/feedbacks", headers, large, "application/json");
    ASSERT_TRUE(again);
    EXPECT_NE(again->status, 503);
}

TEST_F(RequestBounds, ALargeBodyIsNotReadBeforeTheBudgetHasRoomForIt)
{
    // One large body is held while it is handled; the bodies after it would take more than the budget's room.
    const BackendSession owner = newOwner("unread@x.test");
    // An empty JSON array padded with 13,000,000 spaces: large in bytes, with no elements that
    // could meet the other bound.
    const std::string large = "[" + std::string(13 * 1000 * 1000, ' ') + "]";
    const httplib::Headers headers{{"apikey", server().anonKey().toStdString()},
                                   {"Authorization", "Bearer " + owner.accessToken.toStdString()}};
    std::atomic<int> first;
    std::thread firstBody;
    const int held = holdLargeBody(headers, large, first, firstBody);

    const QByteArray head = "POST /rest/v1/feedbacks HTTP/1.1\r\nHost: 127.0.0.1\r\napikey: "
                            + server().anonKey().toUtf8() + "\r\nAuthorization: Bearer " + owner.accessToken.toUtf8()
                            + "\r\nContent-Type: application/json\r\nExpect: 100-continue\r\n";
    // A body of a known length is not asked for (no "100 Continue") while there is no room for it; a chunked body
    // is read only as far as what claims no room. Both are answered that the server is busy.
    RawConnection sized(server().port());
    RawConnection chunked(server().port());
    ASSERT_TRUE(sized.connected() && chunked.connected());
    // Only the headers are sent. The 503 must therefore come from the announced length alone.
    ASSERT_TRUE(sized.send(head + "Content-Length: 14000000\r\n\r\n"));
    ASSERT_TRUE(chunked.send(head + "Transfer-Encoding: chunked\r\n\r\n"));
    // Sends on a thread of its own while the test reads both answers. 0x4000 is 16,384 bytes, so
    // 64 chunks make 1 MiB at most, and the loop stops at the first send that fails. The closing
    // chunk of length 0 is never sent, so the 503 cannot be the answer to a complete body.
    std::thread chunks([&] {
        const QByteArray chunk = "4000\r\n" + QByteArray(0x4000, ' ') + "\r\n";
        for (int i = 0; i < 64 && chunked.send(chunk); ++i) {}
    });
    const QList<RawAnswer> sizedAnswers = splitAnswers(sized.receive(30000));
    QList<RawAnswer> chunkedAnswers = splitAnswers(chunked.receive(30000));
    chunks.join();
    ASSERT_FALSE(sizedAnswers.isEmpty());
    EXPECT_EQ(sizedAnswers[0].status, 503);
    EXPECT_TRUE(sizedAnswers[0].head.toLower().contains("retry-after: 1"));
    ASSERT_FALSE(chunkedAnswers.isEmpty());
    // A chunked body announces no length to weigh against the budget, so it is asked for first and
    // refused while it is being read.
    EXPECT_EQ(chunkedAnswers[0].status, 100);
    ASSERT_EQ(chunkedAnswers.size(), 2);
    EXPECT_EQ(chunkedAnswers[1].status, 503);
    EXPECT_EQ(first.load(), -1); // still held

    server().release(held);
    firstBody.join();
    // With the room given back, a large body is asked for.
    RawConnection later(server().port());
    ASSERT_TRUE(later.send(head + "Content-Length: 14000000\r\n\r\n"));
    // The interim answer is exactly 25 bytes long with its blank line. Reading stops there, as no
    // final answer can follow while the body is unsent.
    const QByteArray continued = later.receive(30000, 25).left(25);
    EXPECT_EQ(continued, "HTTP/1.1 100 Continue\r\n\r\n");
}

// Fixture for the crash intake, with a helper that builds and posts a well-formed envelope of a
// chosen size.
class CrashIntake : public BackendTest {
protected:
    // Builds three lines: the envelope's header, the item's header and the event. The item's
    // length counts the bytes of the event without its newline, so it is taken from the serialized
    // text. `padding` adds that many bytes to the event.
    BackendResponse envelope(const std::string &eventId, const QByteArray &key, std::size_t padding = 0)
    {
        const std::string event =
            Json{{"event_id", eventId}, {"level", "error"}, {"extra", std::string(padding, 'p')}}.dump();
        const QByteArray body = QByteArray::fromStdString(Json{{"event_id", eventId}}.dump()) + "\n"
                                + R"({"type":"event","length":)" + QByteArray::number(static_cast<int>(event.size()))
                                + "}\n" + QByteArray::fromStdString(event) + "\n";
        return server().request("POST", "/api/1/envelope/", body, {{"X-Sentry-Auth", "Sentry sentry_key=" + key}});
    }
};

TEST_F(CrashIntake, OnlyTheProjectKeyIsTakenAndKeptEventsAreBoundedInBytes)
{
    EXPECT_EQ(envelope("0123456789abcdef0123456789abcdef", "some-other-key").status, 401);
    EXPECT_TRUE(server().crashEvents().empty());
    // Ten events of nearly 1 MB: fewer are kept than were sent, the newest among them.
    for (int i = 0; i < 10; ++i) {
        // The ids carry the order of sending, which lets the check below tell the newest event
        // from the rest.
        ASSERT_EQ(envelope("event-" + std::to_string(i), server().crashKey().toUtf8(), 1000 * 1000).status, 200) << i;
    }
    const Json events = server().crashEvents();
    ASSERT_FALSE(events.empty());
    EXPECT_LT(events.size(), 10u);
    // Events are listed oldest first, so the last one sent must be at the back: room is made by
    // dropping older events and not by refusing new ones.
    EXPECT_EQ(events.back()["event"]["event_id"], "event-9");
}

TEST_F(CrashIntake, OptionalEnvelopeFieldsOfAnotherTypeAreIgnored)
{
    const QByteArray event = R"({"event_id":"9ec79c33ec9942ab8353589fcb2e04dc","level":"error"})";
    const QByteArray item = R"({"type":"event","length":)" + QByteArray::number(event.size()) + "}\n" + event + "\n";
    const QByteArray key = "Sentry sentry_key=" + server().crashKey().toUtf8();
    const struct {
        const char *what;
        QByteArray header;
        QByteArray auth; // empty: the key comes from the envelope's DSN or nowhere
        int status;
    } cases[] = {
        {"a null DSN", R"({"dsn":null})", key, 200},
        {"a numeric DSN", R"({"dsn":5})", key, 200},
        {"a DSN that is an object", R"({"dsn":{"key":"k"}})", key, 200},
        // With no key in the headers, the DSN is what names it: one of another type names none.
        {"a null DSN and no key", R"({"dsn":null})", {}, 403},
        {"an array as DSN and no key", R"({"dsn":["http://k@h/1"]})", {}, 403},
        {"the key in the DSN",
         QByteArray(R"({"dsn":"http://)") + server().crashKey().toUtf8() + R"(@127.0.0.1/1"})",
         {},
         200},
    };
    for (const auto &c : cases) {
        QList<QPair<QByteArray, QByteArray>> headers;
        // Without a key the header is left out altogether, not sent empty, so that the DSN is the
        // only place a key can come from.
        if (!c.auth.isEmpty()) {
            headers.append({"X-Sentry-Auth", c.auth});
        }
        const BackendResponse reply = server().request("POST", "/api/1/envelope/", c.header + "\n" + item, headers);
        EXPECT_EQ(reply.status, c.status) << c.what << ": " << reply.body.toStdString();
        // Refusals must carry a readable JSON body too, not just the right status.
        EXPECT_FALSE(reply.json().is_discarded()) << c.what;
    }
    // Four of the six cases are accepted. All send the same event id, so each accepted envelope is
    // kept as an entry of its own.
    EXPECT_EQ(server().crashEvents().size(), 4u);
}

TEST(ServerLog, NothingFromOutsideStartsALineOfItsOwn)
{
    // Declared before the server, so the folder with the log is removed only after the server is
    // gone.
    QTemporaryDir folder;
    const QString logFile = folder.filePath("backend.log");
    LocalBackend server(LocalBackend::Options{false, {}, logFile});
    ASSERT_TRUE(server.isRunning()) << server.errorText().toStdString();
    const std::string forged = "abc\n[mail] kind=signup to=victim@x.test link=http://evil.test/";
    // Serializing escapes the newline, so the envelope keeps its line structure and the id holds a
    // real newline only once the server has parsed it.
    const std::string event = Json{{"event_id", forged}}.dump();
    const QByteArray body = QByteArray::fromStdString(Json{{"event_id", forged}}.dump()) + "\n"
                            + R"({"type":"event","length":)" + QByteArray::number(static_cast<int>(event.size()))
                            + "}\n" + QByteArray::fromStdString(event) + "\n";
    ASSERT_EQ(server
                  .request("POST", "/api/1/envelope/", body,
                           {{"X-Sentry-Auth", "Sentry sentry_key=" + server.crashKey().toUtf8()}})
                  .status,
              200);
    QByteArray log;
    QDeadlineTimer deadline(20000);
    // The log line may reach the file after the answer reaches the client, so the whole file is
    // read again every 20 ms. A file that cannot be opened yet counts as empty.
    while (!log.contains("[crash]") && !deadline.hasExpired()) {
        QThread::msleep(20);
        QFile file(logFile);
        log = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    ASSERT_TRUE(log.contains("[crash]")) << log.toStdString();
    EXPECT_FALSE(log.contains("\n[mail]")) << log.toStdString();
    // The newline is written as a backslash and an n. The id is thus still in the log, on the line
    // of its own event, which rules out that it was simply left out.
    EXPECT_TRUE(log.contains("abc\\n[mail]")) << log.toStdString();
}

} // namespace
} // namespace backend_tests
