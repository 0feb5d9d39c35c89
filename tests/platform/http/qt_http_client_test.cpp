/*
 * Runs the HTTP client against loopback servers started in the same process, so what was received
 * can be compared with what the client reports. A request goes out through `send`, which yields a
 * response at its head with the body read in chunks, or through `fetch`, which yields the whole
 * response. An error status or a redirect left alone comes back as a response, while transport
 * errors, aborts and a closed client come back as exceptions. Tasks progress only while `runTask`
 * or `failureOf` waits on them, and timers started earlier fire during that wait.
 */
#include "platform/errors/http_exceptions.h"
#include "platform/http/abort_trigger.h"
#include "platform/http/qt_http_client.h"
#include "platform/network/network_failure.h"

#include "support/loopback_http_server.h"
#include "support/raw_http_responder.h"
#include "support/task_failure.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <QNetworkReply>

using namespace std::chrono_literals;
using test_support::failureOf;
using test_support::isFailureOf;
using test_support::LoopbackHttpServer;
using test_support::runTask;

namespace {

class QtHttpClientTest : public ::testing::Test {
protected:
    // The client goes first, while both servers still exist. Objects released with `deleteLater`
    // are freed only by an event loop, so the pending deletions are flushed here rather than left
    // over for the next test.
    void TearDown() override
    {
        client.reset();
        test_support::flushDeferredDeletes();
    }

    // The URL points at `server`, so `otherOrigin` sees a request only when a redirect leads
    // there. Redirect limit and abort trigger keep their defaults unless the test sets them.
    ZHttpRequest request(const QString &path, QByteArray method = "GET") const
    {
        ZHttpRequest r;
        r.method = std::move(method);
        r.url = server.url(path);
        return r;
    }

    LoopbackHttpServer server;
    // Both servers run on the loopback host at the same time and so on different ports. An origin
    // includes the port, which makes this one foreign to `server`.
    LoopbackHttpServer otherOrigin;
    std::unique_ptr<ZQtHttpClient> client = std::make_unique<ZQtHttpClient>();
};

QString lowerText(const std::exception_ptr &error) { return errorText(error).toLower(); }

TEST_F(QtHttpClientTest, DeliversTheHeadBeforeTheBodyAndTheBodyInChunks)
{
    // Four pieces of 1000 bytes, 60 ms apart, give the 4000 bytes expected below and keep the body
    // unfinished when the head arrives.
    server.on("/slow", server.slowBody(4, 1000, 60ms, "application/x-test"));
    auto response = runTask(client->send(request("/slow")));
    EXPECT_EQ(response->head().statusCode, 200);
    EXPECT_EQ(response->head().header("Content-Type"), "application/x-test");
    EXPECT_EQ(response->head().finalUrl, server.url("/slow"));
    EXPECT_FALSE(response->head().isRedirect);

    // The head came while the server still had chunks to send: the body arrives in several reads.
    int chunks = 0;
    QByteArray body;
    // An empty optional marks the end of the body; an error would be thrown instead, so the loop
    // cannot mistake a broken body for a finished one.
    while (auto chunk = runTask(response->readChunk())) {
        ++chunks;
        body += *chunk;
    }
    EXPECT_EQ(body, QByteArray(4000, 'x'));
    // Not exactly 4, because TCP may join neighbouring pieces into one read. A client that waited
    // for the whole body would give 1.
    EXPECT_GE(chunks, 2);
    EXPECT_FALSE(runTask(response->readChunk()).has_value()) << "reading after the end gives nothing";
    // The request stops counting as active once its body has ended, although the response object
    // is still alive here.
    EXPECT_EQ(client->activeRequestCount(), 0);
}

TEST_F(QtHttpClientTest, ErrorStatusesAreResponsesAndTextBodiesCarryTheirCharset)
{
    // Each turn replaces the handler of the same path. `fetch` has to return normally for every
    // one of these codes; an exception would end the test.
    for (int status : {400, 401, 404, 409, 500, 503}) {
        server.on("/status", LoopbackHttpServer::respond(status, "{\"e\":1}", "application/json"));
        ZHttpRequest r = request("/status", "POST");
        r.setHeader("Content-Type", "application/json");
        // The content type was set without a charset, and the server must see `charset=utf-8`
        // added to it. The é makes the encoding visible, since it takes two bytes in UTF-8.
        r.setTextBody(QStringLiteral("{\"name\":\"Café\"}"));
        const ZHttpResponse response = runTask(client->fetch(r));
        EXPECT_EQ(response.statusCode(), status);
        EXPECT_EQ(response.body, "{\"e\":1}");
    }
    // The server keeps all six requests; the last one, from the 503 turn, stands for the rest.
    const auto received = server.requestsTo("/status").back();
    EXPECT_EQ(received.method, "POST");
    EXPECT_EQ(received.headers.at("content-type"), "application/json; charset=utf-8");
    EXPECT_EQ(received.body, "{\"name\":\"Café\"}");
}

TEST_F(QtHttpClientTest, RefusesSchemesOtherThanHttpAndHttpsBeforeAnyIo)
{
    // The last entry parses to a relative URL with an empty scheme, so a missing scheme has to be
    // refused just like a foreign one.
    for (const char *url :
         {"file:///etc/hostname", "qrc:/app/app_icon.png", "data:text/plain,hello", "ftp://127.0.0.1/x", "not a url"}) {
        ZHttpRequest r;
        r.url = QUrl(QString::fromLatin1(url));
        const auto error = failureOf(client->send(r));
        EXPECT_TRUE(isFailureOf<ClientException>(error)) << url;
        // A socket failure also counts as a `ClientException`, so the line above would accept one.
        // This line shows that the URL was refused and no connection was tried.
        EXPECT_FALSE(isFailureOf<ClientSocketException>(error)) << url;
    }
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(QtHttpClientTest, TransportFailuresCarryTheTextsTheErrorRulesRecognise)
{
    // Refused: a loopback port nobody listens on.
    ZHttpRequest refused;
    refused.url = QUrl(QStringLiteral("http://127.0.0.1:%1/x").arg(test_support::closedLoopbackPort()));
    auto error = failureOf(client->send(refused));
    // Asserted rather than expected, because the text checks that follow mean nothing for another
    // kind of failure.
    ASSERT_TRUE(isFailureOf<ClientSocketException>(error)) << errorText(error).toStdString();
    EXPECT_TRUE(lowerText(error).contains("clientexception with socketexception"));
    EXPECT_TRUE(lowerText(error).contains("connection refused"));
    EXPECT_TRUE(isSocketFailure(error));

    // Reset: a server that accepts and closes the connection without answering.
    test_support::RawHttpResponder closing{QByteArray()};
    ZHttpRequest reset;
    reset.url = closing.url(QStringLiteral("/x"));
    error = failureOf(client->send(reset));
    ASSERT_TRUE(isFailureOf<ClientSocketException>(error)) << errorText(error).toStdString();
    EXPECT_TRUE(lowerText(error).contains("connection reset by peer"));

    // Host lookup: the .invalid domain never resolves.
    ZHttpRequest unknownHost;
    unknownHost.url = QUrl(QStringLiteral("http://no-such-host.invalid/x"));
    error = failureOf(client->send(unknownHost));
    ASSERT_TRUE(isFailureOf<ClientSocketException>(error)) << errorText(error).toStdString();
    EXPECT_TRUE(lowerText(error).contains("failed host lookup: 'no-such-host.invalid'"));
}

// One row: the error Qt reports, a piece of the text the client must fail with, and whether that
// failure counts as a socket failure.
struct ReplyErrorCase {
    QNetworkReply::NetworkError error;
    const char *phrase; // lower-cased, as the error rules and the crash-report filter look for it
    // Decides two checks that must agree: the result of `isSocketFailure` and the "ClientException
    // with SocketException" wording in the text.
    bool socketFailure;
};

// A reply's error as the transport module reports it, then as the client fails with it.
TEST(QtHttpClientFailures, ReplyErrorsMapToTheTextsTheErrorRulesRecognise)
{
    const ReplyErrorCase cases[] = {
        {QNetworkReply::HostNotFoundError, "failed host lookup: 'api.example.com'", true},
        {QNetworkReply::ConnectionRefusedError, "connection refused", true},
        {QNetworkReply::RemoteHostClosedError, "connection reset by peer", true},
        {QNetworkReply::TimeoutError, "connection timed out", true},
        {QNetworkReply::UnknownNetworkError, "network is unreachable", true},
        {QNetworkReply::NetworkSessionFailedError, "network is unreachable", true},
        {QNetworkReply::OperationCanceledError, "request aborted by `aborttrigger`", false},
        {QNetworkReply::SslHandshakeFailedError, "ssl handshake failed", false},
        // An error status without its status line is a transport failure as well.
        {QNetworkReply::ContentNotFoundError, "ssl handshake failed", false},
    };
    // Carries a user and password on purpose, so that the loop can show they are left out while
    // the host still appears in the lookup failure.
    const QUrl url(QStringLiteral("https://user:pw@api.example.com/rest/v1/items?select=*"));
    for (const auto &c : cases) {
        const ZNetworkFailure failure = networkFailureOf(c.error, false);
        // Every row passes the same message. Rows with a phrase of their own must ignore it, while
        // the handshake and not-found rows fall back to it, which is why "ssl handshake failed" is
        // expected for a 404 without a status line.
        const auto error = ZQtHttpClient::failureForReplyError(failure, QStringLiteral("SSL handshake failed"), url);
        const QString text = lowerText(error);
        EXPECT_TRUE(text.contains(QString::fromLatin1(c.phrase))) << text.toStdString();
        EXPECT_EQ(isSocketFailure(error), c.socketFailure) << text.toStdString();
        EXPECT_EQ(text.contains("clientexception with socketexception"), c.socketFailure) << text.toStdString();
        EXPECT_TRUE(isFailureOf<ClientException>(error));
        EXPECT_FALSE(text.contains("pw")) << "credentials never appear in failure texts";
    }
    // The exception type is checked apart from the wording, with an empty message, since callers
    // tell an abort from other failures by type.
    EXPECT_TRUE(isFailureOf<RequestAbortedException>(
        ZQtHttpClient::failureForReplyError(networkFailureOf(QNetworkReply::OperationCanceledError, false), {}, url)));
    // With its status line, an error status is a response, not a failure; a transport error stays one.
    EXPECT_EQ(networkFailureOf(QNetworkReply::ContentNotFoundError, true), ZNetworkFailure::none);
    EXPECT_EQ(networkFailureOf(QNetworkReply::AuthenticationRequiredError, true), ZNetworkFailure::none);
    EXPECT_EQ(networkFailureOf(QNetworkReply::ServiceUnavailableError, true), ZNetworkFailure::none);
    // A status line does not excuse a connection that broke afterwards: the body would be
    // incomplete, so this stays a failure.
    EXPECT_EQ(networkFailureOf(QNetworkReply::RemoteHostClosedError, true), ZNetworkFailure::remoteHostClosed);
    EXPECT_EQ(networkFailureOf(QNetworkReply::NoError, false), ZNetworkFailure::none);
}

// One redirect situation and its expected outcome. A credential header matters only together with
// a change of origin, and a limit of 0 turns following off for any target.
struct RedirectCase {
    const char *name;
    bool crossOrigin;
    const char *credentialHeader; // nullptr: none
    int maxRedirects;
    bool followed;
};

TEST_F(QtHttpClientTest, FollowsRedirectsOnlyWhereTheRequestsPolicyAllows)
{
    const RedirectCase cases[] = {
        {"same origin, no credentials", false, nullptr, 5, true},
        {"same origin, Authorization", false, "Authorization", 5, true},
        {"other origin, no credentials", true, nullptr, 5, true},
        {"other origin, Authorization", true, "Authorization", 5, false},
        {"other origin, apikey", true, "apikey", 5, false},
        {"following turned off", false, nullptr, 0, false},
    };
    server.on("/target", LoopbackHttpServer::respond(200, "arrived"));
    otherOrigin.on("/target", LoopbackHttpServer::respond(200, "arrived"));
    for (const auto &c : cases) {
        const QUrl target = (c.crossOrigin ? otherOrigin : server).url(QStringLiteral("/target"));
        server.on("/moved", LoopbackHttpServer::redirect(307, target.toString().toStdString()));
        // The servers keep their requests across the rows, so only the difference counts. Both are
        // summed because the target may be on either one.
        const auto before = server.requestsTo("/target").size() + otherOrigin.requestsTo("/target").size();
        ZHttpRequest r = request("/moved");
        r.maxRedirects = c.maxRedirects;
        if (c.credentialHeader)
            r.setHeader(c.credentialHeader, "Bearer secret");
        const ZHttpResponse response = runTask(client->fetch(r));
        const auto after = server.requestsTo("/target").size() + otherOrigin.requestsTo("/target").size();
        if (c.followed) {
            EXPECT_EQ(response.statusCode(), 200) << c.name;
            EXPECT_EQ(response.body, "arrived") << c.name;
            EXPECT_EQ(response.head.finalUrl, target) << c.name;
            EXPECT_EQ(after, before + 1) << c.name;
        } else {
            // A redirect that is not followed is no failure: the caller gets the 307 with its
            // location and can decide for itself.
            EXPECT_EQ(response.statusCode(), 307) << c.name;
            EXPECT_TRUE(response.head.isRedirect) << c.name;
            EXPECT_EQ(response.head.header("location"), target.toString().toUtf8()) << c.name;
            EXPECT_EQ(after, before) << c.name << ": the target must never see the request";
        }
    }
    // Only the row with another origin and no credentials reaches this server; a header found here
    // would mean that a refused row was followed after all.
    for (const auto &received : otherOrigin.requests()) {
        EXPECT_EQ(received.headers.count("authorization"), 0u);
        EXPECT_EQ(received.headers.count("apikey"), 0u);
    }
}

TEST_F(QtHttpClientTest, FollowsFiveRedirectsAndFailsOnTheSixth)
{
    // Builds the chain /hop1 to /hop2 and so on up to /hop6 to /hop7; the last link is replaced at
    // once below.
    for (int i = 1; i <= 6; ++i)
        server.on("/hop" + std::to_string(i), LoopbackHttpServer::redirect(302, "/hop" + std::to_string(i + 1)));
    server.on("/hop6", LoopbackHttpServer::respond(200, "end")); // reached after 5 redirects from /hop1
    EXPECT_EQ(runTask(client->fetch(request("/hop1"))).body, "end");

    // One more link makes /hop6 to /hop7 the sixth redirect. Running over the limit is an
    // exception, unlike a limit of 0, which hands back the redirect itself.
    server.on("/hop6", LoopbackHttpServer::redirect(302, "/hop7"));
    server.on("/hop7", LoopbackHttpServer::respond(200, "end"));
    const auto error = failureOf(client->fetch(request("/hop1")));
    ASSERT_TRUE(isFailureOf<ClientException>(error));
    EXPECT_TRUE(errorText(error).contains("Redirect limit exceeded"));
    EXPECT_TRUE(server.requestsTo("/hop7").empty());
}

TEST_F(QtHttpClientTest, NeverFollowsARedirectToAnotherScheme)
{
    // The 302 must come back as it is, neither followed nor turned into an exception.
    server.on("/to-file", LoopbackHttpServer::redirect(302, "file:///etc/hostname"));
    const ZHttpResponse response = runTask(client->fetch(request("/to-file")));
    EXPECT_EQ(response.statusCode(), 302);
}

TEST_F(QtHttpClientTest, AbortTriggerEndsARequestWhetherItFiredBeforeOrDuringIt)
{
    server.on("/hang", server.hang());
    ZHttpRequest r = request("/hang");
    r.abortTrigger = std::make_shared<ZAbortTrigger>();
    r.abortTrigger->trigger();
    auto error = failureOf(client->send(r));
    EXPECT_TRUE(isFailureOf<RequestAbortedException>(error));
    EXPECT_TRUE(server.requests().empty()) << "a request aborted in advance is never sent";

    // A trigger that has fired ends a request before it is sent, as shown above, so the second
    // half needs a fresh one.
    r.abortTrigger = std::make_shared<ZAbortTrigger>();
    // The timer fires while `failureOf` waits, when the request is already under way. The trigger
    // is its context object, so the timer lapses if the trigger is destroyed first.
    QTimer::singleShot(50ms, r.abortTrigger.get(), &ZAbortTrigger::trigger);
    error = failureOf(client->send(r));
    EXPECT_TRUE(isFailureOf<RequestAbortedException>(error));
    EXPECT_EQ(errorText(error).contains("Request aborted by `abortTrigger`"), true);
    EXPECT_EQ(client->activeRequestCount(), 0);
}

TEST_F(QtHttpClientTest, AbortingTheResponseEndsItsBody)
{
    // 50 pieces at 40 ms last about 2 seconds, so the body is still coming when the response is
    // aborted after the first chunk.
    server.on("/slow", server.slowBody(50, 100, 40ms));
    auto response = runTask(client->send(request("/slow")));
    ASSERT_TRUE(runTask(response->readChunk()).has_value());
    response->abort();
    EXPECT_TRUE(isFailureOf<RequestAbortedException>(failureOf(response->readChunk())));
    // The abort is remembered: a later read fails again and does not report a normal end of the
    // body.
    EXPECT_TRUE(isFailureOf<RequestAbortedException>(failureOf(response->readChunk())));
}

TEST_F(QtHttpClientTest, DestroyingTheResponseDuringAReadEndsTheReadSafely)
{
    server.on("/slow", server.slowBody(50, 100, 40ms));
    auto response = runTask(client->send(request("/slow")));
    ASSERT_TRUE(runTask(response->readChunk()).has_value());
    // Starts a read without waiting for it, so the response is destroyed while the task may still
    // be suspended inside it. The task must then finish with an abort instead of touching the
    // destroyed response or waiting forever.
    QCoro::Task<std::optional<QByteArray>> pending = response->readChunk();
    response.reset();
    EXPECT_TRUE(isFailureOf<RequestAbortedException>(failureOf(std::move(pending))));
}

TEST_F(QtHttpClientTest, CloseFailsRequestsInFlightAndLaterOnes)
{
    server.on("/hang", server.hang());
    server.on("/slow", server.slowBody(50, 100, 40ms));
    // Two requests in different states when the client closes: this one has no head yet, the next
    // has its head and is about to read its body.
    auto waitingForHead = client->send(request("/hang"));
    auto reading = runTask(client->send(request("/slow")));
    // The close happens during the first wait below. Neither request can finish before it, as one
    // gets no answer and the other needs about 2 seconds.
    QTimer::singleShot(50ms, [this] { client->close(); });

    for (const auto &error : {failureOf(std::move(waitingForHead)), failureOf(reading->readAll())}) {
        ASSERT_TRUE(isFailureOf<ClientException>(error));
        // Compares only the text before the first comma, so details that follow it do not matter.
        EXPECT_EQ(errorText(error).section(',', 0, 0), "ClientException: HTTP client is closed");
    }
    // Closing is final: a new request fails in the same way although its path would be answered.
    const auto later = failureOf(client->send(request("/slow")));
    EXPECT_TRUE(errorText(later).startsWith("ClientException: HTTP client is closed"));
}

} // namespace
