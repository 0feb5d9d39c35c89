/*
 * Sends HTTP requests under limits of time, size and content type, with retries. post() and get()
 * fill SendOptions, and _send checks them, then runs attempts through _sendOnce until one gives a
 * final response or a final failure, pausing in _waitBeforeRetry between them. Each attempt has a
 * RequestControl, through which its timer, the caller's cancel signal and close() record a reason
 * and abort the request. The coroutines are static and hold State by shared pointer, so a
 * suspended one does not need the client object. Resuming, timers and signals rely on a running Qt
 * event loop.
 */
#include "utils/bounded_http_client.h"

#include "platform/app/heap.h"
#include "platform/errors/http_exceptions.h"
#include "platform/errors/timeout_exception.h"
#include "platform/errors/z_exception.h"
#include "platform/http/abort_trigger.h"
#include "platform/http/qt_http_client.h"
#include "utils/http_content_type_exception.h"
#include "utils/http_request_cancelled_exception.h"
#include "utils/http_response_too_large_exception.h"

#include <QCoreApplication>
#include <QTimer>

#include <coroutine>

// One attempt: its abort trigger (carried by the request it sends) and its failure, set at most once by the
// attempt timer, the caller's cancel signal or close().
class ZBoundedHttpClient::RequestControl {
public:
    explicit RequestControl(QUrl uri) : _uri(std::move(uri)), _abortTrigger(std::make_shared<ZAbortTrigger>()) {}

    const QUrl &uri() const { return _uri; }
    const std::shared_ptr<ZAbortTrigger> &abortTrigger() const { return _abortTrigger; }
    const std::exception_ptr &failure() const { return _failure; }

    void abortRequest() { _abortTrigger->trigger(); }
    // The first reason wins: if the attempt timer has fired and close() follows, the attempt still
    // reports the time-out.
    void fail(std::exception_ptr error)
    {
        // The failure is recorded first, so whoever sees the aborted request finds the reason.
        if (!_failure)
            _failure = std::move(error);
        abortRequest();
    }

private:
    QUrl _uri;
    std::shared_ptr<ZAbortTrigger> _abortTrigger;
    std::exception_ptr _failure;
};

struct ZBoundedHttpClient::State {
    qint64 defaultMaxResponseBytes = ZBoundedHttpClient::defaultMaxResponseBytes;
    // _sendOnce adds its control at the start and erases it once the attempt has ended; close()
    // walks the list to fail what is running.
    std::vector<std::shared_ptr<RequestControl>> inFlight;
    // Reaches the pauses between attempts, which have no entry in inFlight.
    std::shared_ptr<ZAbortTrigger> closeSignal = std::make_shared<ZAbortTrigger>();
    // Stays null until the first attempt needs the transport.
    std::unique_ptr<ZHttpClient> inner;
    bool closed = false;
};

namespace {

ClientException closedFailure(const QUrl &uri) { return ClientException(QStringLiteral("HTTP client is closed"), uri); }

TimeoutException timeoutFailure(const QByteArray &method, const QUrl &uri, std::chrono::milliseconds timeout)
{
    return TimeoutException(
        QStringLiteral("HTTP %1 request to %2 timed out").arg(QString::fromLatin1(method), failureUrlText(uri)),
        timeout);
}

std::chrono::milliseconds elapsed(const QElapsedTimer &stopwatch)
{
    return std::chrono::milliseconds(stopwatch.elapsed());
}

// A pause that ends early when `signal` fires; resumes from the event loop and reports whether the signal ended it.
struct Pause : std::enable_shared_from_this<Pause> {
    QTimer timer;
    QMetaObject::Connection signalConnection;
    std::coroutine_handle<> waiter;
    bool done = false;
    bool signalled = false;

    // Called by the timer or by the signal, whichever comes first; the later call finds done set
    // and changes nothing.
    void end(bool bySignal)
    {
        if (done)
            return;
        done = true;
        signalled = bySignal;
        timer.stop();
        QObject::disconnect(signalConnection);
        // Taking the handle out of waiter means it is resumed once. The resumption is queued, not
        // called here, because the resumed coroutine may drop its Pause, and with it the timer
        // whose signal is still being delivered. keepAlive holds the Pause until resume() returns.
        if (auto handle = std::exchange(waiter, {})) {
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [handle, keepAlive = shared_from_this()] { handle.resume(); },
                Qt::QueuedConnection);
        }
    }

    struct Wait {
        Pause &pause;
        // If end() ran before the co_await, there is no handle it could have resumed, so the
        // coroutine must not suspend.
        bool await_ready() const noexcept { return pause.done; }
        void await_suspend(std::coroutine_handle<> handle) noexcept { pause.waiter = handle; }
        void await_resume() const noexcept {}
    };
};

QCoro::Task<bool> pauseUnlessSignalled(std::chrono::milliseconds duration, std::shared_ptr<ZAbortTrigger> signal)
{
    // The connection made below sees only later emissions, so a signal that has already fired has
    // to be checked here.
    if (signal->isTriggered())
        co_return true;
    auto pause = std::make_shared<Pause>();
    // The handlers hold a weak pointer: a shared one stored in a connection of the Pause's own
    // timer would keep the Pause alive in a cycle.
    const std::weak_ptr<Pause> weak = pause;
    pause->timer.setSingleShot(true);
    pause->timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&pause->timer, &QTimer::timeout, &pause->timer, [weak] {
        if (auto self = weak.lock())
            self->end(false);
    });
    pause->signalConnection = QObject::connect(signal.get(), &ZAbortTrigger::triggered, signal.get(), [weak] {
        if (auto self = weak.lock())
            self->end(true);
    });
    pause->timer.start(duration);
    // The awaiter refers to the Pause by reference; the local shared pointer in this frame keeps
    // it valid while suspended.
    co_await Pause::Wait{*pause};
    co_return pause->signalled;
}

} // namespace

ZBoundedHttpClient::ZBoundedHttpClient() : _state(std::make_shared<State>()) {}

// Coroutines still suspended keep their own share of State, so they can finish with the closed
// failure after the client is gone.
ZBoundedHttpClient::~ZBoundedHttpClient() { close(); }

QCoro::Task<ZHttpResponse> ZBoundedHttpClient::post(QUrl uri, QString body, QMap<QString, QString> headers,
                                                    std::chrono::milliseconds timeout,
                                                    std::shared_ptr<ZAbortTrigger> cancelWhen,
                                                    ZHttpRetryPolicy retryPolicy, ZHttpRequestSafety safety)
{
    SendOptions options;
    options.uri = std::move(uri);
    options.method = QByteArrayLiteral("POST");
    options.headers = std::move(headers);
    options.body = std::move(body);
    options.timeout = timeout;
    options.retryPolicy = std::move(retryPolicy);
    options.safety = safety;
    options.cancelWhen = std::move(cancelWhen);
    return send(std::move(options));
}

QCoro::Task<ZHttpResponse> ZBoundedHttpClient::get(QUrl uri)
{
    SendOptions options;
    options.uri = std::move(uri);
    options.method = QByteArrayLiteral("GET");
    options.timeout = logoTimeout;
    options.retryPolicy = ZHttpRetryPolicy::logoDownload();
    options.safety = ZHttpRequestSafety::idempotent;
    options.maxResponseBytes = logoMaxResponseBytes;
    options.acceptedContentTypes =
        QSet<QString>{QStringLiteral("image/png"), QStringLiteral("image/jpeg"), QStringLiteral("image/webp")};
    return send(std::move(options));
}

QCoro::Task<ZHttpResponse> ZBoundedHttpClient::send(SendOptions options) { return _send(_state, std::move(options)); }

void ZBoundedHttpClient::close()
{
    State &state = *_state;
    if (state.closed)
        return;
    // Set before anything is signalled, so that a coroutine woken by the steps below is refused by
    // _ensureOpen and starts no new attempt.
    state.closed = true;
    state.closeSignal->trigger();
    // Iterates over a copy, because an attempt that ends on being aborted erases its control from
    // inFlight.
    const auto snapshot = state.inFlight;
    for (const auto &control : snapshot)
        control->fail(std::make_exception_ptr(closedFailure(control->uri())));
    // Comes after the controls have their reason, so the attempts report the closed failure and
    // not whatever the transport raises when it shuts down.
    if (state.inner)
        state.inner->close();
}

bool ZBoundedHttpClient::isClosed() const { return _state->closed; }
int ZBoundedHttpClient::inFlightCount() const { return int(_state->inFlight.size()); }
bool ZBoundedHttpClient::hasInnerClient() const { return _state->inner != nullptr; }

void ZBoundedHttpClient::_ensureOpen(const State &state, const QUrl &uri)
{
    if (state.closed)
        throw closedFailure(uri);
}

QCoro::Task<ZHttpResponse> ZBoundedHttpClient::_send(std::shared_ptr<State> state, SendOptions options)
{
    _ensureOpen(*state, options.uri);
    const qint64 maxBytes = options.maxResponseBytes.value_or(state->defaultMaxResponseBytes);
    const ZHttpRetryPolicy &policy = options.retryPolicy;

    // SendOptions starts with a time-out of 0, so a caller of send() has to set one or ends up
    // here.
    if (options.timeout.count() <= 0)
        throw ZArgumentError(QStringLiteral("timeout"), QStringLiteral("Must be positive."),
                             durationText(options.timeout));
    if (maxBytes <= 0)
        throw ZArgumentError(QStringLiteral("maxResponseBytes"), QStringLiteral("Must be positive."),
                             QString::number(maxBytes));
    if (policy.maxAttempts < 1)
        throw ZArgumentError(QStringLiteral("retryPolicy.maxAttempts"), QStringLiteral("Must be positive."),
                             QString::number(policy.maxAttempts));
    if (policy.delay.count() < 0)
        throw ZArgumentError(QStringLiteral("retryPolicy.delay"), QStringLiteral("Must not be negative."),
                             durationText(policy.delay));
    if (policy.attemptTimeout && policy.attemptTimeout->count() <= 0)
        throw ZArgumentError(QStringLiteral("retryPolicy.attemptTimeout"), QStringLiteral("Must be positive."),
                             durationText(*policy.attemptTimeout));
    // One attempt is allowed for any request. From two on, the request may reach the server twice,
    // so the caller must have marked it idempotent.
    if (policy.maxAttempts >= 2 && options.safety != ZHttpRequestSafety::idempotent)
        throw ZArgumentError(QString(), QStringLiteral("Retries require an explicitly idempotent request."));
    // URLs may come from data (logo addresses): nothing but http and https is ever fetched.
    if (!isHttpOrHttpsUrl(options.uri))
        throw ClientException(QStringLiteral("Unsupported URL '%1'").arg(failureUrlText(options.uri)), options.uri);

    // Brought to the same form as the type read in _validateResponseHeaders: " Image/PNG " is
    // stored as "image/png".
    std::optional<QSet<QString>> accepted;
    if (options.acceptedContentTypes) {
        accepted.emplace();
        for (const QString &type : *options.acceptedContentTypes)
            accepted->insert(type.trimmed().toLower());
    }

    QElapsedTimer stopwatch;
    stopwatch.start();
    std::exception_ptr lastFailure;
    for (int attempt = 1; attempt <= policy.maxAttempts; ++attempt) {
        _ensureOpen(*state, options.uri);
        // Each attempt gets what is left of the overall time. With a time-out of 10000 ms and an
        // attempt limit of 5000 ms, an attempt starting at 1000 ms gets 5000 ms, one starting at
        // 7000 ms gets 3000 ms.
        const auto remaining = options.timeout - elapsed(stopwatch);
        if (remaining.count() <= 0)
            throw timeoutFailure(options.method, options.uri, options.timeout);
        const auto attemptLimit =
            policy.attemptTimeout && *policy.attemptTimeout < remaining ? *policy.attemptTimeout : remaining;
        const bool lastAttempt = attempt == policy.maxAttempts;

        std::optional<ZHttpResponse> response;
        // Kept in a variable because C++ does not allow co_await inside a catch handler, and the
        // pause before the next attempt has to be awaited.
        std::exception_ptr failure;
        try {
            response = co_await _sendOnce(state, options, accepted, maxBytes, attemptLimit);
        } catch (...) {
            failure = std::current_exception();
        }

        if (response) {
            // A status the policy lists as retryable is dropped while attempts remain, but the
            // last attempt returns it as it is. If 503 is listed and three attempts all get it,
            // the caller receives the third 503 as a response, not an exception.
            if (lastAttempt || !policy.retryableStatusCodes.contains(response->statusCode()))
                co_return std::move(*response);
        } else {
            // Rethrown to sort it by type. Time-outs and ClientException are retried until the
            // last attempt; cancellation, a wrong content type and an oversized body are final at
            // once. Those three stand before ClientException so that they stay final even where
            // they derive from it. A type not listed here leaves the loop without a retry.
            try {
                std::rethrow_exception(failure);
            } catch (const TimeoutException &) {
                if (lastAttempt)
                    throw;
            } catch (const ZHttpRequestCancelledException &) {
                throw;
            } catch (const ZHttpContentTypeException &) {
                throw;
            } catch (const ZHttpResponseTooLargeException &) {
                throw;
            } catch (const ClientException &) {
                if (lastAttempt)
                    throw;
            }
            lastFailure = failure;
        }
        co_await _waitBeforeRetry(state, policy.delay, options.timeout, stopwatch, options.method, options.uri);
    }
    if (lastFailure)
        std::rethrow_exception(lastFailure);
    throw ZStateError(QStringLiteral("HTTP retry loop completed without a response."));
}

QCoro::Task<void> ZBoundedHttpClient::_waitBeforeRetry(std::shared_ptr<State> state, std::chrono::milliseconds delay,
                                                       std::chrono::milliseconds timeout, QElapsedTimer stopwatch,
                                                       QByteArray method, QUrl uri)
{
    const auto remaining = timeout - elapsed(stopwatch);
    // Fails now instead of sleeping into the deadline: with a time-out of 10000 ms, 9600 ms used
    // and a delay of 500 ms, only 400 ms remain. The caller then sees the time-out, not the
    // failure or status that led to the retry.
    if (remaining <= delay)
        throw timeoutFailure(method, uri, timeout);
    // With a delay of 0 nothing is awaited here; a close() is then noticed by _ensureOpen at the
    // top of the loop.
    if (delay.count() > 0) {
        const bool closed = co_await pauseUnlessSignalled(delay, state->closeSignal);
        if (closed)
            throw closedFailure(uri);
    }
}

QCoro::Task<ZHttpResponse> ZBoundedHttpClient::_sendOnce(std::shared_ptr<State> state, SendOptions options,
                                                         std::optional<QSet<QString>> acceptedContentTypes,
                                                         qint64 maxBytes, std::chrono::milliseconds attemptLimit)
{
    const QUrl &uri = options.uri;
    const auto control = std::make_shared<RequestControl>(uri);
    // Registered before the first suspension, so that close() can reach the attempt from then on.
    state->inFlight.push_back(control);

    ZHttpRequest request;
    request.method = options.method;
    request.url = uri;
    if (options.headers) {
        for (auto it = options.headers->cbegin(); it != options.headers->cend(); ++it)
            request.setHeader(it.key().toUtf8(), it.value().toUtf8());
    }
    _setRequestBody(request, options.body);
    request.abortTrigger = control->abortTrigger();

    // The timer and cancel handlers hold the control weakly, so a late call finds nothing once the
    // attempt is gone.
    const std::weak_ptr<RequestControl> weakControl = control;
    auto timer = std::make_unique<QTimer>();
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
    // The failure names the overall time-out, even when the shorter limit of the attempt is what
    // ran out.
    QObject::connect(timer.get(), &QTimer::timeout, timer.get(),
                     [weakControl, method = options.method, uri, timeout = options.timeout] {
                         if (auto control = weakControl.lock())
                             control->fail(std::make_exception_ptr(timeoutFailure(method, uri, timeout)));
                     });
    timer->start(attemptLimit);

    QMetaObject::Connection cancelConnection;
    if (const auto &cancel = options.cancelWhen) {
        // Also catches a signal that fired during the pause before this attempt, since the pause
        // watches only closeSignal.
        if (cancel->isTriggered()) {
            control->fail(std::make_exception_ptr(ZHttpRequestCancelledException(uri)));
        } else {
            cancelConnection = QObject::connect(cancel.get(), &ZAbortTrigger::triggered, cancel.get(), [weakControl] {
                if (auto control = weakControl.lock())
                    control->fail(std::make_exception_ptr(ZHttpRequestCancelledException(control->uri())));
            });
        }
    }

    std::optional<ZHttpResponse> response;
    std::exception_ptr failure;
    try {
        std::shared_ptr<ZHttpStreamedResponse> streamed;
        // An attempt cancelled beforehand stops here, before the transport is asked for; throwing
        // inside the try sends it through the same clean-up as the rest.
        if (control->failure())
            std::rethrow_exception(control->failure());
        streamed = co_await _transport(*state).send(std::move(request));
        // Checked before the body is read, so a refused type or a declared length over the cap
        // costs no reading of the body.
        _validateResponseHeaders(streamed->head(), acceptedContentTypes, maxBytes, uri);
        QByteArray body = co_await _readCappedBody(streamed, maxBytes, uri);
        response = ZHttpResponse{streamed->head(), std::move(body)};
    } catch (...) {
        // An aborted request reports why it was aborted (attempt time-out, cancellation, close).
        failure = control->failure() ? control->failure() : std::current_exception();
    }

    // The clean-up runs on success and failure alike, which is why the failure is rethrown only
    // after it. The timer goes first, so it can no longer fail an attempt that has its result.
    timer.reset();
    // The connection belongs to the caller's signal, which may live long and would otherwise
    // gather one handler per attempt. Without a signal the connection is empty and disconnecting
    // it does nothing.
    QObject::disconnect(cancelConnection);
    // Fired after success too; after refused headers it tells the request to stop, as its body
    // will not be read.
    control->abortRequest();
    std::erase(state->inFlight, control);
    if (failure)
        std::rethrow_exception(failure);
    co_return std::move(*response);
}

void ZBoundedHttpClient::_validateResponseHeaders(const ZHttpResponseHead &head,
                                                  const std::optional<QSet<QString>> &acceptedContentTypes,
                                                  qint64 maxBytes, const QUrl &uri)
{
    // A length equal to the cap passes. An answer that declares no length also passes and is
    // limited by _readCappedBody.
    if (head.contentLength && *head.contentLength > maxBytes)
        throw ZHttpResponseTooLargeException(uri, maxBytes);
    // The allow-list applies to 2xx answers only, so a 404 with an HTML page reaches the caller as
    // a 404 and not as a content-type failure.
    if (!acceptedContentTypes || head.statusCode < 200 || head.statusCode >= 300)
        return;
    std::optional<QString> contentType;
    if (head.hasHeader("content-type")) {
        const QByteArray raw = head.header("content-type");
        const qsizetype semicolon = raw.indexOf(';');
        // Parameters are cut off and case is ignored: "Image/PNG; q=1" is compared as "image/png".
        contentType = QString::fromLatin1(semicolon < 0 ? raw : raw.left(semicolon)).trimmed().toLower();
        if (acceptedContentTypes->contains(*contentType))
            return;
    }
    // contentType is absent here when the answer had no such header, which is refused like a wrong
    // type.
    throw ZHttpContentTypeException(contentType, uri);
}

QCoro::Task<QByteArray> ZBoundedHttpClient::_readCappedBody(std::shared_ptr<ZHttpStreamedResponse> body,
                                                            qint64 maxBytes, QUrl uri)
{
    QByteArray collected;
    while (auto chunk = co_await body->readChunk()) {
        // Tested before appending, so collected never grows past the cap. With a cap of 1048576
        // and 1048000 bytes read, a chunk of 576 still fits, while one of 577 fails the request.
        if (collected.size() + chunk->size() > maxBytes) {
            body->abort();
            // What was read of the answer is dropped with this failure: its heap goes back afterwards.
            ZHeap::releaseAfterLargeWork();
            throw ZHttpResponseTooLargeException(uri, maxBytes);
        }
        collected += *chunk;
    }
    co_return collected;
}

void ZBoundedHttpClient::_setRequestBody(ZHttpRequest &request, const std::optional<QString> &body)
{
    // An absent body leaves the request untouched; an empty string still counts as a body and is
    // set.
    if (body)
        request.setTextBody(*body);
}

ZHttpClient &ZBoundedHttpClient::_transport(State &state)
{
    // Created on first use and then shared by later attempts and requests of this client.
    if (!state.inner)
        state.inner = std::make_unique<ZQtHttpClient>();
    return *state.inner;
}
