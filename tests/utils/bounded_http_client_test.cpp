/*
 * Runs ZBoundedHttpClient against a loopback server that records each request with its arrival
 * time, so the tests can check what was sent, how often and how far apart as well as what came
 * back. A test registers a handler, builds the send options, runs the task on the event loop and
 * then examines the response or the failure. Failures arrive through the task and are taken out
 * with failureOf, which leaves the server's record open to check. Time checks are mostly lower
 * bounds, because a busy machine can only make things slower.
 */
#include "utils/bounded_http_client.h"

#include "platform/errors/http_exceptions.h"
#include "platform/errors/timeout_exception.h"
#include "platform/errors/z_exception.h"
#include "platform/http/abort_trigger.h"
#include "utils/http_content_type_exception.h"
#include "utils/http_request_cancelled_exception.h"
#include "utils/http_response_too_large_exception.h"

#include "support/loopback_http_server.h"
#include "support/raw_http_responder.h"
#include "support/task_failure.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <QElapsedTimer>
#include <QTimer>

#include <atomic>

using namespace std::chrono_literals;
using test_support::failureOf;
using test_support::isFailureOf;
using test_support::LoopbackHttpServer;
using test_support::runTask;

namespace {

class BoundedHttpClientTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // Destroyed here rather than with the fixture, so that objects it leaves for deferred
        // deletion can go while the server still exists.
        client.reset();
        test_support::flushDeferredDeletes();
    }

    ZBoundedHttpClient::SendOptions options(const QString &path, QByteArray method = "GET") const
    {
        // Address, method and a 5 s limit are set; the rest keeps the client's defaults, so a test
        // states only what it is about.
        ZBoundedHttpClient::SendOptions o;
        o.uri = server.url(path);
        o.method = std::move(method);
        o.timeout = 5s;
        return o;
    }

    // An idempotent request with several attempts.
    ZBoundedHttpClient::SendOptions retrying(const QString &path, ZHttpRetryPolicy policy,
                                             std::chrono::milliseconds timeout = 5s) const
    {
        auto o = options(path);
        o.timeout = timeout;
        o.retryPolicy = std::move(policy);
        // More than one attempt is accepted only for a request declared idempotent; without this
        // line the client would refuse the options.
        o.safety = ZHttpRequestSafety::idempotent;
        return o;
    }

    static ZHttpRetryPolicy retries(int attempts, std::chrono::milliseconds delay,
                                    std::optional<std::chrono::milliseconds> attemptTimeout = std::nullopt)
    {
        ZHttpRetryPolicy policy;
        policy.maxAttempts = attempts;
        policy.delay = delay;
        // Without a value a single attempt has no limit of its own and only the overall time-out
        // ends it.
        policy.attemptTimeout = attemptTimeout;
        return policy;
    }

    // Answers the statuses in turn, the last one from then on.
    static LoopbackHttpServer::Handler statusSequence(std::vector<int> statuses, std::string contentType)
    {
        // Shared, because the handler is copied and its copies must count together; atomic,
        // because the server may call it from several threads.
        auto next = std::make_shared<std::atomic<std::size_t>>(0);
        return [statuses, contentType, next](const httplib::Request &, httplib::Response &response) {
            // For {503, 200} the calls take index 0, then 1, and stay at 1. The list must not be
            // empty: its size minus one would wrap around to a huge index.
            const std::size_t i = std::min(next->fetch_add(1), statuses.size() - 1);
            response.status = statuses[i];
            response.set_content("body", contentType.c_str());
        };
    }

    LoopbackHttpServer server;
    std::unique_ptr<ZBoundedHttpClient> client = std::make_unique<ZBoundedHttpClient>();
};

TEST_F(BoundedHttpClientTest, PostSendsOneAttemptAndReturnsAnErrorStatus)
{
    server.on("/fn", LoopbackHttpServer::respond(503, "busy"));
    EXPECT_FALSE(client->hasInnerClient()) << "the connection client is created on first use";
    // The body holds a non-ASCII letter, so the comparison below also checks that it is sent as
    // UTF-8.
    const ZHttpResponse response =
        runTask(client->post(server.url("/fn"), QStringLiteral("{\"a\":\"ü\"}"),
                             {{QStringLiteral("Content-Type"), QStringLiteral("application/json")},
                              {QStringLiteral("Authorization"), QStringLiteral("Bearer t")}},
                             2s));
    // An error status is a normal result, not a failure, and this call makes no second attempt
    // even for 503.
    EXPECT_EQ(response.statusCode(), 503);
    EXPECT_EQ(response.body, "busy");
    const auto received = server.requestsTo("/fn");
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].method, "POST");
    EXPECT_EQ(received[0].body, "{\"a\":\"ü\"}");
    // The client adds the charset to the type the caller gave. The server's record is looked up by
    // lower-case header names.
    EXPECT_EQ(received[0].headers.at("content-type"), "application/json; charset=utf-8");
    EXPECT_EQ(received[0].headers.at("authorization"), "Bearer t");
    // Finished requests must leave the count, whether they end in a response, a failure or a
    // cancellation.
    EXPECT_EQ(client->inFlightCount(), 0);
}

TEST_F(BoundedHttpClientTest, GetRetriesARetryableStatusAfterItsPause)
{
    server.on("/logo.png", statusSequence({503, 200}, "image/png"));
    // No retry policy is passed: get brings its own, unlike post.
    const ZHttpResponse response = runTask(client->get(server.url("/logo.png")));
    EXPECT_EQ(response.statusCode(), 200);
    const auto received = server.requestsTo("/logo.png");
    ASSERT_EQ(received.size(), 2u);
    // Taken between the two arrivals at the server, so the time of the first answer is included
    // and only a lower bound holds.
    EXPECT_GE(received[1].at - received[0].at, 150ms);
}

TEST_F(BoundedHttpClientTest, TheLastAttemptReturnsWhateverStatusItGot)
{
    server.on("/busy", statusSequence({503, 502, 500}, "text/plain"));
    auto o = retrying("/busy", retries(3, 10ms));
    // 503 and 502 each lead to another attempt. The 500 comes on the third of three, so it is
    // returned as the response.
    EXPECT_EQ(runTask(client->send(o)).statusCode(), 500);
    EXPECT_EQ(server.requestsTo("/busy").size(), 3u);

    server.on("/missing", statusSequence({404}, "text/plain"));
    // The same options still allow three attempts, so the single request counted below is due to
    // the status alone.
    o.uri = server.url("/missing");
    EXPECT_EQ(runTask(client->send(o)).statusCode(), 404) << "404 is not retried";
    EXPECT_EQ(server.requestsTo("/missing").size(), 1u);
}

TEST_F(BoundedHttpClientTest, HangingAttemptsEndInTheTimeOutFailure)
{
    // The server's hang answers after a minute; the overall limit is far beyond it: only the attempts' own limits
    // can end the request in a time-out.
    server.on("/hang", server.hang());
    // Two attempts of 120 ms and one pause of 30 ms make 270 ms in all.
    auto o = retrying("/hang", retries(2, 30ms, 120ms), 10min);
    QElapsedTimer clock;
    clock.start();
    const auto error = failureOf(client->send(o));
    const qint64 took = clock.elapsed();
    ASSERT_TRUE(isFailureOf<TimeoutException>(error)) << errorText(error).toStdString();
    // The text names the overall limit of ten minutes, although the attempts' own limits ended the
    // request long before.
    EXPECT_EQ(errorText(error),
              QStringLiteral("TimeoutException after 0:10:00.000000: HTTP GET request to %1 timed out")
                  .arg(server.url("/hang").toString()));
    // 40 ms below the computed 270, to allow for timers that fire early; one attempt with its
    // pause would take only about 150.
    EXPECT_GE(took, 230);
    EXPECT_EQ(server.requestsTo("/hang").size(), 2u);
    EXPECT_EQ(client->inFlightCount(), 0);
}

TEST_F(BoundedHttpClientTest, TheOverallTimeOutBoundsAllAttemptsAndPauses)
{
    server.on("/hang", server.hang());
    // 1 s for the first attempt; 1 s is left, far more than the pause even when the machine is busy, so a second
    // attempt runs for the rest and the overall limit ends it.
    // Without the overall limit the second attempt would end at its own limit and a third would follow.
    auto o = retrying("/hang", retries(3, 20ms, 1000ms), 2000ms);
    // The second attempt starts after about 1000 + 20 ms and has some 980 ms left, less than its
    // own 1000, so the overall limit is what ends it.
    auto error = failureOf(client->send(o));
    ASSERT_TRUE(isFailureOf<TimeoutException>(error));
    EXPECT_EQ(server.requestsTo("/hang").size(), 2u);

    // Remaining time not longer than the pause: no further attempt.
    server.on("/slow-fail", statusSequence({503}, "text/plain"));
    // The 503 comes at once, but less than 100 ms remain against a pause of 500. The result is the
    // time-out failure, not the 503 response that a last attempt would return.
    o = retrying("/slow-fail", retries(2, 500ms), 100ms);
    error = failureOf(client->send(o));
    ASSERT_TRUE(isFailureOf<TimeoutException>(error));
    EXPECT_EQ(server.requestsTo("/slow-fail").size(), 1u);
}

struct InvalidArgumentCase {
    const char *name; // the argument's name; empty for the retry rule
    const char *message;
    // Changes options that are valid as they stand, so a rejection can only come from what the
    // case altered.
    std::function<void(ZBoundedHttpClient::SendOptions &)> change;
};

TEST_F(BoundedHttpClientTest, RejectsInvalidArgumentsBeforeSending)
{
    const InvalidArgumentCase cases[] = {
        {"timeout", "Must be positive.", [](auto &o) { o.timeout = 0ms; }},
        {"timeout", "Must be positive.", [](auto &o) { o.timeout = -5ms; }},
        {"maxResponseBytes", "Must be positive.", [](auto &o) { o.maxResponseBytes = 0; }},
        {"retryPolicy.maxAttempts", "Must be positive.", [](auto &o) { o.retryPolicy.maxAttempts = 0; }},
        {"retryPolicy.delay", "Must not be negative.", [](auto &o) { o.retryPolicy.delay = -1ms; }},
        {"retryPolicy.attemptTimeout", "Must be positive.", [](auto &o) { o.retryPolicy.attemptTimeout = 0ms; }},
        {"", "Retries require an explicitly idempotent request.",
         [](auto &o) {
             o.retryPolicy.maxAttempts = 2;
             o.safety = ZHttpRequestSafety::unsafe;
         }},
        // The order of the checks: the time-out comes first.
        {"timeout", "Must be positive.",
         [](auto &o) {
             // Three values are wrong at once, and the name in the error tells which check ran
             // first.
             o.timeout = 0ms;
             o.maxResponseBytes = -1;
             o.retryPolicy.maxAttempts = 0;
         }},
    };
    server.on("/x", LoopbackHttpServer::respond(200, "x"));
    for (const auto &c : cases) {
        auto o = options("/x");
        c.change(o);
        // The argument error comes out of the task like any other failure, so send itself can be
        // called without a try block.
        const auto error = failureOf(client->send(o));
        try {
            // Thrown again to get at the name and message, which an exception pointer does not
            // show.
            std::rethrow_exception(error);
        } catch (const ZArgumentError &e) {
            EXPECT_EQ(e.name(), QString::fromLatin1(c.name));
            EXPECT_EQ(e.message(), QString::fromLatin1(c.message));
        } catch (...) {
            ADD_FAILURE() << "not an argument error: " << errorText(error).toStdString();
        }
    }
    // No request was recorded and no connection client was made, so the checks come before any
    // network work.
    EXPECT_TRUE(server.requests().empty());
    EXPECT_FALSE(client->hasInnerClient());
}

TEST_F(BoundedHttpClientTest, RefusesUrlsThatAreNotHttpOrHttps)
{
    // The last address has an accepted scheme but no host, and is refused in the same way.
    for (const char *url : {"file:///etc/hostname", "qrc:/app/app_icon.png", "data:image/png;base64,AAAA",
                            "ftp://127.0.0.1/logo.png", "http:///no-host"}) {
        const auto error = failureOf(client->get(QUrl(QString::fromLatin1(url))));
        EXPECT_TRUE(isFailureOf<ClientException>(error)) << url;
    }
    EXPECT_FALSE(client->hasInnerClient()) << "nothing was sent";
}

TEST_F(BoundedHttpClientTest, CapsTheResponseBody)
{
    // The limit is inclusive: a body of 1000 bytes passes, one of 1001 fails.
    const int cap = 1000;
    auto sized = [](std::size_t n) { return LoopbackHttpServer::respond(200, std::string(n, 'a'), "image/png"); };
    server.on("/exact", sized(cap));
    server.on("/over", sized(cap + 1));
    // With no length in the head, the client can notice the excess only while the body is coming
    // in; "/over" declares its 1001 bytes beforehand.
    server.on("/chunked", server.slowBody(20, 100, 5ms, "image/png")); // no declared length
    auto o = options("/exact");
    o.maxResponseBytes = cap;
    // Retries are allowed, so the single request counted for each oversized body shows that this
    // failure is final.
    o.retryPolicy = retries(2, 10ms);
    o.safety = ZHttpRequestSafety::idempotent;
    EXPECT_EQ(runTask(client->send(o)).body.size(), cap);

    for (const char *path : {"/over", "/chunked"}) {
        o.uri = server.url(QString::fromLatin1(path));
        const auto error = failureOf(client->send(o));
        ASSERT_TRUE(isFailureOf<ZHttpResponseTooLargeException>(error)) << path;
        // The specific failure is also a ClientException, so code that handles the general type
        // catches it.
        EXPECT_TRUE(isFailureOf<ClientException>(error));
        EXPECT_TRUE(errorText(error).contains("HTTP response exceeds the 1000-byte limit")) << path;
        EXPECT_EQ(server.requestsTo(path).size(), 1u) << path << ": not retried";
    }
    EXPECT_EQ(client->inFlightCount(), 0);
}

TEST_F(BoundedHttpClientTest, DefaultCapAndLogoCap)
{
    // Each oversized body is one byte above its limit: 1048577 is 1024 × 1024 + 1 for post, and
    // 2097153 is 2 × 1024 × 1024 + 1 for get. The third body has exactly the limit of get and must
    // pass.
    server.on("/big", LoopbackHttpServer::respond(200, std::string(1048577, 'a'), "application/json"));
    server.on("/big-logo.png", LoopbackHttpServer::respond(200, std::string(2097153, 'a'), "image/png"));
    server.on("/logo.png", LoopbackHttpServer::respond(200, std::string(2097152, 'a'), "image/png"));
    auto error = failureOf(client->post(server.url("/big"), QStringLiteral("{}"), {}, 5s));
    EXPECT_TRUE(errorText(error).contains("exceeds the 1048576-byte limit")) << errorText(error).toStdString();
    error = failureOf(client->get(server.url("/big-logo.png")));
    EXPECT_TRUE(errorText(error).contains("exceeds the 2097152-byte limit")) << errorText(error).toStdString();
    EXPECT_EQ(runTask(client->get(server.url("/logo.png"))).body.size(), 2097152);
}

// Pairs a status and a type with the outcome. The same text/html is refused with 200 but accepted
// with 404 and 503, whose bodies are not held to the accepted types.
struct ContentTypeCase {
    int status;
    const char *contentType; // "": no Content-Type header
    const char *failureEnding; // nullptr: accepted
};

TEST_F(BoundedHttpClientTest, ChecksTheContentTypeOfSuccessfulResponsesOnly)
{
    const ContentTypeCase cases[] = {
        {200, "image/png", nullptr},
        {200, "IMAGE/JPEG; charset=binary", nullptr},
        {200, "image/webp", nullptr},
        {200, "text/html; charset=utf-8", ": text/html"},
        {200, "image/svg+xml", ": image/svg+xml"},
        {404, "text/html", nullptr},
        {503, "text/html", nullptr},
    };
    for (const auto &c : cases) {
        server.on("/logo", LoopbackHttpServer::respond(c.status, "img", c.contentType));
        // The server's record grows over the whole loop on one path, so the requests of a case are
        // counted from here.
        const auto before = server.requestsTo("/logo").size();
        auto o = options("/logo");
        // The spaces and capitals in " Image/PNG " must not matter, nor the capitals and the
        // parameter in the reply's "IMAGE/JPEG; charset=binary": both sides are compared in a
        // plain form.
        o.acceptedContentTypes =
            QSet<QString>{QStringLiteral(" Image/PNG "), QStringLiteral("image/jpeg"), QStringLiteral("image/webp")};
        o.retryPolicy = retries(2, 10ms);
        o.safety = ZHttpRequestSafety::idempotent;
        ZHttpResponse response;
        // Wraps send in a task without a result, so that failureOf can take the failure while the
        // response is kept. The lambda captures nothing: parameters live in the coroutine's frame,
        // captures only as long as the lambda itself.
        const auto error = failureOf(
            [](ZBoundedHttpClient &client, ZBoundedHttpClient::SendOptions o, ZHttpResponse &out) -> QCoro::Task<void> {
                out = co_await client.send(std::move(o));
            }(*client, o, response));
        // A null failure means the response was accepted. Requests are not counted here, because
        // the 503 row is retried once under this policy.
        if (!c.failureEnding) {
            EXPECT_FALSE(error) << c.contentType << ": " << errorText(error).toStdString();
            EXPECT_EQ(response.statusCode(), c.status);
            continue;
        }
        ASSERT_TRUE(isFailureOf<ZHttpContentTypeException>(error)) << c.contentType;
        try {
            std::rethrow_exception(error);
        } catch (const ZHttpContentTypeException &e) {
            EXPECT_TRUE(e.message().startsWith("Unexpected HTTP response content type")) << c.contentType;
            // The message ends with the bare type: "text/html; charset=utf-8" is reported as ":
            // text/html".
            EXPECT_TRUE(e.message().endsWith(QString::fromLatin1(c.failureEnding))) << e.message().toStdString();
        }
        EXPECT_EQ(server.requestsTo("/logo").size(), before + 1) << c.contentType << ": not retried";
    }
}

TEST_F(BoundedHttpClientTest, ASuccessfulResponseWithoutContentTypeFailsTheCheck)
{
    // A raw reply gives full control over the head, which here has no Content-Type. The declared
    // length of 3 matches "img", so the missing type is the only thing to object to.
    test_support::RawHttpResponder noType("HTTP/1.1 200 OK\r\nContent-Length: 3\r\nConnection: close\r\n\r\nimg");
    // No accepted types are passed; get checks against a set of its own.
    const auto error = failureOf(client->get(noType.url(QStringLiteral("/logo"))));
    ASSERT_TRUE(isFailureOf<ZHttpContentTypeException>(error)) << errorText(error).toStdString();
    try {
        std::rethrow_exception(error);
    } catch (const ZHttpContentTypeException &e) {
        // The message says "null" for the absent header, while the exception's own value is empty,
        // so the two cases stay distinct for a caller.
        EXPECT_EQ(e.message(), "Unexpected HTTP response content type: null");
        EXPECT_FALSE(e.contentType().has_value());
    }
}

TEST_F(BoundedHttpClientTest, TheCancelSignalEndsTheRequestWithoutRetry)
{
    server.on("/hang", server.hang());
    auto o = retrying("/hang", retries(3, 10ms));

    o.cancelWhen = std::make_shared<ZAbortTrigger>();
    // Triggered before the request exists, so the client has to look at the signal's state and not
    // just wait for it to change.
    o.cancelWhen->trigger();
    auto error = failureOf(client->send(o));
    ASSERT_TRUE(isFailureOf<ZHttpRequestCancelledException>(error));
    EXPECT_TRUE(errorText(error).contains("HTTP request was cancelled"));
    EXPECT_TRUE(server.requests().empty()) << "an already complete signal cancels the first attempt";

    // Cancelled once the first attempt has reached the server.
    o.cancelWhen = std::make_shared<ZAbortTrigger>();
    QTimer arrived;
    // Polls the server's record from the same event loop that runs the request. The trigger is the
    // context object, so the connection ends with it. The timer keeps firing until it is stopped
    // below, so the trigger may be called more than once.
    QObject::connect(&arrived, &QTimer::timeout, o.cancelWhen.get(), [&] {
        if (!server.requestsTo("/hang").empty())
            o.cancelWhen->trigger();
    });
    arrived.start(5ms);
    error = failureOf(client->send(o));
    arrived.stop();
    ASSERT_TRUE(isFailureOf<ZHttpRequestCancelledException>(error)) << errorText(error).toStdString();
    // Two of the three attempts were still unused, so a cancelled request is not tried again.
    EXPECT_EQ(server.requestsTo("/hang").size(), 1u);
    EXPECT_EQ(client->inFlightCount(), 0);
}

TEST_F(BoundedHttpClientTest, CloseFailsRequestsDuringAttemptsAndPausesAndLaterOnes)
{
    server.on("/hang", server.hang());
    server.on("/busy", statusSequence({503}, "text/plain"));
    auto hanging = options("/hang");
    auto pausing = options("/busy");
    // The pause is far longer than the 50 ms until the client is closed, so the close falls within
    // it.
    pausing.retryPolicy = retries(2, 2s);
    pausing.safety = ZHttpRequestSafety::idempotent;
    // Both tasks start on these calls, before anything waits for them, so the two requests are
    // under way together.
    auto first = client->send(hanging);
    auto second = client->send(pausing);
    // Closed once the retried request has had its first attempt (its answer then starts the pause) while the other
    // one still waits for its head.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (server.requestsTo("/busy").empty())
            return;
        // Stopped before the close is scheduled, so that it is scheduled once. The 50 ms after the
        // request's arrival let the 503 travel back and the pause begin.
        closer.stop();
        QTimer::singleShot(50ms, [this] { client->close(); });
    });
    closer.start(5ms);
    QElapsedTimer clock;
    clock.start();
    // While the first task is awaited the event loop also drives the second, so one close ends
    // both.
    for (auto *task : {&first, &second}) {
        const auto error = failureOf(std::move(*task));
        ASSERT_TRUE(isFailureOf<ClientException>(error));
        EXPECT_TRUE(errorText(error).startsWith("ClientException: HTTP client is closed"))
            << errorText(error).toStdString();
    }
    // The retried request had an attempt left, but the close ended its pause and no second request
    // went out.
    EXPECT_EQ(server.requestsTo("/busy").size(), 1u);
    EXPECT_EQ(client->inFlightCount(), 0);
    // A request made after the close fails with the same message; the client does not open again.
    EXPECT_TRUE(
        errorText(failureOf(client->get(server.url("/x")))).startsWith("ClientException: HTTP client is closed"));
    client->close(); // idempotent
}

TEST_F(BoundedHttpClientTest, TransportFailuresAreRetriedForIdempotentRequests)
{
    // Nothing listens on this port, so the connection is refused and no server takes part.
    const QUrl refused(QStringLiteral("http://127.0.0.1:%1/x").arg(test_support::closedLoopbackPort()));
    ZBoundedHttpClient::SendOptions o;
    o.uri = refused;
    o.timeout = 5s;
    o.retryPolicy = retries(2, 100ms);
    o.safety = ZHttpRequestSafety::idempotent;
    QElapsedTimer clock;
    clock.start();
    const auto error = failureOf(client->send(o));
    // A refusal on the loopback comes almost at once, so 100 ms can only be reached through the
    // pause between two attempts.
    EXPECT_GE(clock.elapsed(), 100) << "a second attempt ran after the pause";
    // When the attempts are used up, the transport failure itself is handed on and not replaced by
    // a time-out.
    ASSERT_TRUE(isFailureOf<ClientSocketException>(error));
    const QString text = errorText(error).toLower();
    EXPECT_TRUE(text.contains("clientexception with socketexception"));
    EXPECT_TRUE(text.contains("connection refused"));
}

} // namespace
