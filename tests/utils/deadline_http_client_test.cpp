/*
 * Runs ZDeadlineHttpClient against a loopback server and checks the ways a request can end:
 * completion, deadline, abort, close(), too many redirects, a socket failure or too large a body.
 * A test usually registers a path on the server, starts a request and drives the returned task
 * with runTask() for its value or failureOf() for its exception. A failure before the head comes
 * out of send(), a later one out of the response's read calls. inFlightCount() ties the tests
 * together: it has to be back at zero once a request has ended, whichever way that happened.
 */
#include "utils/deadline_http_client.h"

#include "platform/errors/http_exceptions.h"
#include "platform/errors/timeout_exception.h"
#include "platform/http/abort_trigger.h"
#include "utils/http_response_too_large_exception.h"

#include "support/loopback_http_server.h"
#include "support/task_failure.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTimer>

using namespace std::chrono_literals;
using test_support::failureOf;
using test_support::isFailureOf;
using test_support::LoopbackHttpServer;
using test_support::runTask;

namespace {

// Long enough for a loopback answer on a busy machine, short enough to keep the suite quick.
constexpr auto kDeadline = 1s;

class DeadlineHttpClientTest : public ::testing::Test {
protected:
    // The client goes first, while the server it talks to still exists. Deletions that are still
    // deferred then run here and not in the middle of the next test.
    void TearDown() override
    {
        client.reset();
        test_support::flushDeferredDeletes();
    }

    ZHttpRequest request(const QString &path) const
    {
        ZHttpRequest r;
        r.url = server.url(path);
        return r;
    }

    // Declared before the client, so that it is also destroyed after it: members go in reverse
    // order.
    LoopbackHttpServer server;
    std::unique_ptr<ZDeadlineHttpClient> client = std::make_unique<ZDeadlineHttpClient>(kDeadline);
};

// Compares the whole text, in which the one second of kDeadline is spelt 0:00:01.000000, so
// changing that constant breaks this check. A failed ASSERT returns from this helper only; the
// calling test goes on.
void expectDeadlineFailure(const std::exception_ptr &error, const QString &url)
{
    ASSERT_TRUE(isFailureOf<TimeoutException>(error)) << errorText(error).toStdString();
    EXPECT_EQ(errorText(error),
              QStringLiteral("TimeoutException after 0:00:01.000000: HTTP GET request to %1 exceeded its end-to-end "
                             "deadline")
                  .arg(url));
    EXPECT_TRUE(errorText(error).toLower().contains("timeoutexception"));
}

// The body takes 100 chunks at 50 ms, about 5 seconds, against a deadline of one second. The head
// comes in time, so send() succeeds and the timeout can only show in readChunk().
TEST_F(DeadlineHttpClientTest, TheDeadlineCoversTheBody)
{
    // Held by the test and the server's handler together. The count in sent is read after ended is
    // set, when no more chunks follow.
    const auto progress = std::make_shared<LoopbackHttpServer::BodyProgress>();
    server.on("/slow", server.slowBody(100, 10, 50ms, "application/octet-stream", progress));
    QElapsedTimer clock;
    clock.start();
    auto response = runTask(client->send(request("/slow")));
    EXPECT_EQ(response->head().statusCode, 200);

    int chunks = 0;
    std::exception_ptr error;
    try {
        // An empty result marks a regular end of the body. If the deadline did not strike, the
        // loop would stop that way and error would stay null, which the check below reports.
        while (runTask(response->readChunk()))
            ++chunks;
    } catch (...) {
        error = std::current_exception();
    }
    EXPECT_GE(chunks, 1) << "the first chunks reach the consumer";
    expectDeadlineFailure(error, server.url("/slow").toString());
    // The clock was started before send(), so it cannot show less than the full deadline, however
    // late the head came.
    EXPECT_GE(clock.elapsed(), 1000);
    EXPECT_EQ(client->inFlightCount(), 0);
    // The deadline cut the body (5 seconds' worth): the server found the connection gone before its end.
    ASSERT_TRUE(test_support::waitUntil([&] { return progress->ended.load(); }));
    EXPECT_LT(progress->sent, 100);
    // The failure stays: the body does not resume.
    EXPECT_TRUE(isFailureOf<TimeoutException>(failureOf(response->readChunk())));
}

// Without a head there is no response object to carry the failure, so the task of send() itself
// has to fail.
TEST_F(DeadlineHttpClientTest, ADeadlineBeforeTheHeadFailsTheSend)
{
    server.on("/hang", server.hang());
    const auto error = failureOf(client->send(request("/hang")));
    expectDeadlineFailure(error, server.url("/hang").toString());
    EXPECT_EQ(client->inFlightCount(), 0);
}

TEST_F(DeadlineHttpClientTest, ABodyNobodyReadsStillEndsAtTheDeadline)
{
    server.on("/slow", server.slowBody(100, 10, 50ms));
    auto response = runTask(client->send(request("/slow")));
    // The head alone does not finish a request: it stays in flight as long as its body is
    // outstanding.
    EXPECT_EQ(client->inFlightCount(), 1);
    ASSERT_TRUE(test_support::waitUntil([&] { return client->inFlightCount() == 0; }, 30s));
    // The deadline struck while nobody was reading; the failure is kept and handed to the first
    // read that follows.
    EXPECT_TRUE(isFailureOf<TimeoutException>(failureOf(response->readAll())));
}

TEST_F(DeadlineHttpClientTest, ACompletedRequestIsNotTouchedByItsDeadline)
{
    server.on("/ok", LoopbackHttpServer::respond(200, "fine"));
    auto response = runTask(client->send(request("/ok")));
    EXPECT_EQ(runTask(response->readAll()), "fine");
    EXPECT_EQ(client->inFlightCount(), 0);
    // Keeps the event loop turning until 1.1 seconds have passed, so a deadline timer that was
    // still armed would fire here. The read after it must report a plain end of body, not a
    // timeout.
    QEventLoop loop;
    QTimer::singleShot(kDeadline + 100ms, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_FALSE(runTask(response->readChunk()).has_value());
}

TEST_F(DeadlineHttpClientTest, AConsumerThatGivesUpAbortsAndLeavesTheInFlightList)
{
    server.on("/slow", server.slowBody(100, 10, 50ms));
    auto response = runTask(client->send(request("/slow")));
    ASSERT_TRUE(runTask(response->readChunk()).has_value());
    // Dropping the response is enough to abort. The count is checked with no event loop turn in
    // between, so the request has to leave the list during destruction.
    response.reset();
    EXPECT_EQ(client->inFlightCount(), 0);

    auto aborted = runTask(client->send(request("/slow")));
    // Unlike a dropped response, an aborted one can still be asked, and it answers further reads
    // with the abort failure.
    aborted->abort();
    EXPECT_EQ(client->inFlightCount(), 0);
    EXPECT_TRUE(isFailureOf<RequestAbortedException>(failureOf(aborted->readChunk())));
}

TEST_F(DeadlineHttpClientTest, TheCallersAbortTriggerEndsTheRequest)
{
    server.on("/hang", server.hang());
    server.on("/slow", server.slowBody(100, 10, 50ms));
    ZHttpRequest waiting = request("/hang");
    waiting.abortTrigger = std::make_shared<ZAbortTrigger>();
    // The trigger is also the timer's context object, so the timer cannot call it once it is gone.
    // The delay lets the request be waiting for its head when the abort comes.
    QTimer::singleShot(50ms, waiting.abortTrigger.get(), &ZAbortTrigger::trigger);
    auto error = failureOf(client->send(waiting));
    ASSERT_TRUE(isFailureOf<RequestAbortedException>(error));
    EXPECT_TRUE(errorText(error).contains("Request aborted by `abortTrigger`"));

    ZHttpRequest reading = request("/slow");
    reading.abortTrigger = std::make_shared<ZAbortTrigger>();
    auto response = runTask(client->send(reading));
    // Fired between the head and the first read: the abort has to reach a response that was
    // already handed out.
    reading.abortTrigger->trigger();
    EXPECT_TRUE(isFailureOf<RequestAbortedException>(failureOf(response->readAll())));
    EXPECT_EQ(client->inFlightCount(), 0);
}

TEST_F(DeadlineHttpClientTest, CloseAbortsRequestsWaitingForTheirHeadsAndRefusesLaterOnes)
{
    server.on("/hang", server.hang());
    auto first = client->send(request("/hang"));
    auto second = client->send(request("/hang"));
    // Both requests count before either task is awaited, so send() registers its request at the
    // call.
    EXPECT_EQ(client->inFlightCount(), 2);
    // Scheduled in advance because failureOf() below occupies the test until the first task ends.
    // The one close() has to end both requests.
    QTimer::singleShot(50ms, [this] { client->close(); });
    for (auto *task : {&first, &second}) {
        const auto error = failureOf(std::move(*task));
        ASSERT_TRUE(isFailureOf<RequestAbortedException>(error)) << errorText(error).toStdString();
        EXPECT_TRUE(errorText(error).contains("Request aborted by `abortTrigger`"));
    }
    EXPECT_EQ(client->inFlightCount(), 0);
    // Refused for being closed, with another text than the requests that close() cut off.
    const auto later = failureOf(client->send(request("/hang")));
    EXPECT_TRUE(errorText(later).startsWith("ClientException: HTTP client is closed"));
}

TEST_F(DeadlineHttpClientTest, FollowsAtMostFiveRedirects)
{
    for (int i = 1; i <= 6; ++i)
        server.on("/hop" + std::to_string(i), LoopbackHttpServer::redirect(302, "/hop" + std::to_string(i + 1)));
    // Replaces the redirect that the loop registered for /hop6. The way from /hop1 to /hop6 now
    // holds exactly five redirects, the most that are followed.
    server.on("/hop6", LoopbackHttpServer::respond(200, "end"));
    // Up to seven exchanges for one request: a deadline far beyond them keeps this about redirects on a busy machine.
    client = std::make_unique<ZDeadlineHttpClient>(std::chrono::seconds(10));
    auto response = runTask(client->send(request("/hop1")));
    EXPECT_EQ(runTask(response->readAll()), "end");

    ZHttpRequest noFollow = request("/hop1");
    noFollow.maxRedirects = 0; // the deadline client always allows five
    EXPECT_EQ(runTask(client->fetch(noFollow)).body, "end");

    // Turns the same chain into six redirects, one too many, although /hop7 would answer.
    server.on("/hop6", LoopbackHttpServer::redirect(302, "/hop7"));
    server.on("/hop7", LoopbackHttpServer::respond(200, "end"));
    const auto error = failureOf(client->send(request("/hop1")));
    ASSERT_TRUE(isFailureOf<ClientException>(error));
    // Running out of redirects has to be told apart from a request that was aborted.
    EXPECT_FALSE(isFailureOf<RequestAbortedException>(error));
    EXPECT_EQ(client->inFlightCount(), 0);
}

// A refused connection ends before the deadline and has to keep its own exception type and text
// instead of turning into a timeout.
TEST_F(DeadlineHttpClientTest, InnerFailuresPassUnchanged)
{
    ZHttpRequest refused;
    refused.url = QUrl(QStringLiteral("http://127.0.0.1:%1/x").arg(test_support::closedLoopbackPort()));
    const auto error = failureOf(client->send(refused));
    ASSERT_TRUE(isFailureOf<ClientSocketException>(error));
    EXPECT_TRUE(errorText(error).toLower().contains("connection refused"));
    EXPECT_EQ(client->inFlightCount(), 0);
}

} // namespace

TEST_F(DeadlineHttpClientTest, AnAnswerAboveTheSizeLimitEndsWithoutTheRestBeingRead)
{
    constexpr qint64 kLimit = 1024;
    // Ten seconds leave the size limit as the first thing to end these requests: the stream below
    // passes it after about a fifth of a second.
    client = std::make_unique<ZDeadlineHttpClient>(10s, nullptr, kLimit);
    // The limit counts the bytes as they arrive: the test server must not compress them.
    const auto plain = [&](const QString &path) {
        ZHttpRequest r = request(path);
        r.setHeader("Accept-Encoding", "identity");
        return r;
    };
    EXPECT_EQ(ZDeadlineHttpClient::kDefaultMaxResponseBytes, 16 * 1024 * 1024);

    // One byte above the limit fails; exactly the limit is read.
    server.on("/declared", LoopbackHttpServer::respond(200, std::string(kLimit + 1, 'x')));
    server.on("/exact", LoopbackHttpServer::respond(200, std::string(kLimit, 'x')));
    // The declared length of 1025 bytes is already above the limit of 1024.
    const std::exception_ptr declared = failureOf(client->fetch(plain("/declared")));
    ASSERT_TRUE(isFailureOf<ZHttpResponseTooLargeException>(declared)) << errorText(declared).toStdString();
    EXPECT_TRUE(errorText(declared).contains(QStringLiteral("exceeds the 1024-byte limit")));
    EXPECT_EQ(runTask(client->fetch(plain("/exact"))).body.size(), kLimit);

    // Without a declared length the body is counted as it comes: of 1000 chunks of 100 bytes (20 seconds' worth) the
    // eleventh ends it, and the client leaves the rest unread.
    const auto progress = std::make_shared<LoopbackHttpServer::BodyProgress>();
    server.on("/stream", server.slowBody(1000, 100, 20ms, "application/octet-stream", progress));
    auto response = runTask(client->send(plain("/stream")));
    qint64 received = 0;
    std::exception_ptr error;
    try {
        while (auto chunk = runTask(response->readChunk()))
            received += chunk->size();
    } catch (...) {
        error = std::current_exception();
    }
    EXPECT_TRUE(isFailureOf<ZHttpResponseTooLargeException>(error)) << errorText(error).toStdString();
    // Ten chunks make 1000 bytes and the eleventh would make 1100, so the consumer never gets more
    // than the limit, even though the failure comes in the middle of the stream.
    EXPECT_LE(received, kLimit);
    EXPECT_EQ(client->inFlightCount(), 0);
    // The server finds the connection gone at one of its next chunks.
    ASSERT_TRUE(test_support::waitUntil([&] { return progress->ended.load(); }));
    EXPECT_LT(progress->sent, 1000);
}
