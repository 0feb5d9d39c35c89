#pragma once

#include "platform/http/http_client.h"
#include "utils/http_request_safety.h"
#include "utils/http_retry_policy.h"

#include <QElapsedTimer>
#include <QMap>
#include <QSet>
#include <QString>
#include <QUrl>

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

class ZAbortTrigger;

// The application's HTTP client for requests outside the backend client (edge functions, logo downloads). Every
// request is bounded: an overall time-out over all attempts and the pauses between them, an optional limit per
// attempt, a cap on the body size, an optional allow-list of content types for 2xx responses, retries only for
// requests marked idempotent, cancellation by the caller's signal, and close() failing everything in flight.
// Only http and https URLs are sent.
class ZBoundedHttpClient {
public:
    static constexpr qint64 defaultMaxResponseBytes = 1048576;
    static constexpr qint64 logoMaxResponseBytes = 2097152;
    static constexpr std::chrono::milliseconds logoTimeout = std::chrono::seconds(10);

    struct SendOptions {
        QUrl uri;
        QByteArray method = QByteArrayLiteral("GET");
        std::optional<QMap<QString, QString>> headers;
        std::optional<QString> body;
        // Overall time-out: all attempts and the pauses between them.
        std::chrono::milliseconds timeout{0};
        ZHttpRetryPolicy retryPolicy = ZHttpRetryPolicy::singleAttempt();
        ZHttpRequestSafety safety = ZHttpRequestSafety::unsafe;
        // The default cap when absent.
        std::optional<qint64> maxResponseBytes;
        // No content-type check when absent.
        std::optional<QSet<QString>> acceptedContentTypes;
        // When it fires, the request fails with ZHttpRequestCancelledException.
        std::shared_ptr<ZAbortTrigger> cancelWhen;
    };

    ZBoundedHttpClient();
    ~ZBoundedHttpClient();
    ZBoundedHttpClient(const ZBoundedHttpClient &) = delete;
    ZBoundedHttpClient &operator=(const ZBoundedHttpClient &) = delete;

    // POST with the default cap and no content-type check.
    QCoro::Task<ZHttpResponse> post(QUrl uri, QString body, QMap<QString, QString> headers,
                                    std::chrono::milliseconds timeout, std::shared_ptr<ZAbortTrigger> cancelWhen = {},
                                    ZHttpRetryPolicy retryPolicy = ZHttpRetryPolicy::singleAttempt(),
                                    ZHttpRequestSafety safety = ZHttpRequestSafety::unsafe);
    // The logo download: PNG, JPEG or WebP, at most 2 MiB, the logo retry policy, 10 s overall.
    QCoro::Task<ZHttpResponse> get(QUrl uri);
    // The complete response of the last attempt (any status), or the failure.
    QCoro::Task<ZHttpResponse> send(SendOptions options);
    // Synchronous and idempotent.
    void close();

    bool isClosed() const;
    // Attempts that are running now.
    int inFlightCount() const;
    // The connection client is created on the first request.
    bool hasInnerClient() const;

    class RequestControl;

private:
    struct State;

    static void _ensureOpen(const State &state, const QUrl &uri);
    static QCoro::Task<ZHttpResponse> _send(std::shared_ptr<State> state, SendOptions options);
    // Coroutines take their arguments by value: a suspended frame must not refer to its caller's objects.
    static QCoro::Task<ZHttpResponse> _sendOnce(std::shared_ptr<State> state, SendOptions options,
                                                std::optional<QSet<QString>> acceptedContentTypes, qint64 maxBytes,
                                                std::chrono::milliseconds attemptLimit);
    static QCoro::Task<void> _waitBeforeRetry(std::shared_ptr<State> state, std::chrono::milliseconds delay,
                                              std::chrono::milliseconds timeout, QElapsedTimer stopwatch,
                                              QByteArray method, QUrl uri);
    static void _validateResponseHeaders(const ZHttpResponseHead &head,
                                         const std::optional<QSet<QString>> &acceptedContentTypes, qint64 maxBytes,
                                         const QUrl &uri);
    static QCoro::Task<QByteArray> _readCappedBody(std::shared_ptr<ZHttpStreamedResponse> body, qint64 maxBytes,
                                                   QUrl uri);
    static void _setRequestBody(ZHttpRequest &request, const std::optional<QString> &body);
    static ZHttpClient &_transport(State &state);

    std::shared_ptr<State> _state;
};
