/*
 * Wraps an inner HTTP client with a deadline and a size limit. send() creates a shared request
 * state, lists it as in flight, arms its timer, links the caller's trigger and starts the inner
 * send with the state's own trigger. A termination records its reason before firing that trigger,
 * so the code waiting on the inner client can report the reason instead of the inner error. Once
 * the head has arrived, the body shares the state and keeps it unfinished until the body ends;
 * finishing stops the timer and takes the request off the list.
 */
#include "utils/deadline_http_client.h"

#include "platform/app/heap.h"
#include "platform/errors/http_exceptions.h"
#include "platform/errors/timeout_exception.h"
#include "platform/http/abort_trigger.h"
#include "platform/http/qt_http_client.h"
#include "utils/http_response_too_large_exception.h"

#include <QTimer>

#include <functional>

// The life of one request: armed with its deadline timer at creation; terminated (deadline, caller's trigger or
// close) at most once, which aborts the inner request; finished at most once, which disarms the timer and
// removes the request from the client's in-flight list.
class ZDeadlineHttpClient::RequestState : public std::enable_shared_from_this<RequestState> {
public:
    RequestState(QByteArray method, QUrl url, std::chrono::milliseconds deadline,
                 std::function<void(RequestState *)> onFinish)
        : _method(std::move(method)), _url(std::move(url)), _deadline(deadline), _onFinish(std::move(onFinish)),
          _abortTrigger(std::make_shared<ZAbortTrigger>())
    {}

    ~RequestState() { QObject::disconnect(_callerTriggerConnection); }

    void armTimer()
    {
        _timer = std::make_unique<QTimer>();
        _timer->setSingleShot(true);
        _timer->setTimerType(Qt::PreciseTimer);
        // The state owns the timer, so the callback holds it weakly; a strong reference would form
        // a cycle and keep both alive.
        QObject::connect(_timer.get(), &QTimer::timeout, _timer.get(), [weak = weak_from_this()] {
            if (auto self = weak.lock())
                self->_timeOut();
        });
        _timer->start(_deadline);
    }

    const QUrl &url() const { return _url; }
    const std::shared_ptr<ZAbortTrigger> &abortTrigger() const { return _abortTrigger; }
    const std::exception_ptr &termination() const { return _termination; }

    void combineWith(const std::shared_ptr<ZAbortTrigger> &trigger)
    {
        if (!trigger)
            return;
        // The trigger may have fired before this call, so its state is checked rather than waiting
        // for a signal. send() links it before the inner send, which then starts with a trigger
        // that has already fired.
        if (trigger->isTriggered()) {
            abort();
            return;
        }
        _callerTriggerConnection =
            QObject::connect(trigger.get(), &ZAbortTrigger::triggered, _abortTrigger.get(), [weak = weak_from_this()] {
                if (auto self = weak.lock())
                    self->abort();
            });
    }

    void abort() { _terminate(std::make_exception_ptr(RequestAbortedException(_url))); }

    // Holds one handler; a second call replaces the first. A termination recorded before the
    // handler was set is delivered at once, which covers the gap between the head's arrival and
    // the creation of the response.
    void handleTermination(std::function<void(std::exception_ptr)> handler)
    {
        _terminationHandler = std::move(handler);
        if (_termination)
            _terminationHandler(_termination);
    }

    // Records no termination, because the callers here keep their own failure. The trigger fires
    // even when the request has already finished: readBodyChunk() relies on that after ending an
    // oversized body.
    void abortAndFinish()
    {
        _abortTrigger->trigger();
        finish();
    }

    void finish()
    {
        if (_finished)
            return;
        _finished = true;
        if (_timer)
            _timer->stop();
        QObject::disconnect(_callerTriggerConnection);
        // _onFinish erases the list's reference, which may be the last one; without this copy the
        // state could be destroyed inside its own method.
        const auto keepAlive = shared_from_this();
        if (_onFinish)
            std::exchange(_onFinish, {})(this);
    }

    // Does not finish the request itself. After the head, the handler does so through
    // DeadlineBody::end(); before it, the catch block of sendUntilTerminated() does.
    void _terminate(std::exception_ptr error)
    {
        // The first reason wins: a close() after the deadline has passed still leaves the
        // TimeoutException in place.
        if (_finished || _termination)
            return;
        const auto keepAlive = shared_from_this();
        // Set before the trigger fires, since the abort may resume waiting code that reads
        // termination() straight away.
        _termination = std::move(error);
        _abortTrigger->trigger();
        if (_terminationHandler)
            _terminationHandler(_termination);
    }

private:
    void _timeOut()
    {
        _terminate(std::make_exception_ptr(
            TimeoutException(QStringLiteral("HTTP %1 request to %2 exceeded its end-to-end deadline")
                                 .arg(QString::fromLatin1(_method), failureUrlText(_url)),
                             _deadline)));
    }

    QByteArray _method;
    QUrl _url;
    std::chrono::milliseconds _deadline;
    std::function<void(RequestState *)> _onFinish;
    std::shared_ptr<ZAbortTrigger> _abortTrigger;
    std::unique_ptr<QTimer> _timer;
    QMetaObject::Connection _callerTriggerConnection;
    std::exception_ptr _termination;
    std::function<void(std::exception_ptr)> _terminationHandler;
    bool _finished = false;
};

namespace {

using RequestState = ZDeadlineHttpClient::RequestState;

// The body as the consumer sees it: the inner body, ended early by the request's termination.
struct DeadlineBody {
    std::unique_ptr<ZHttpStreamedResponse> inner;
    std::shared_ptr<RequestState> state;
    // A body of exactly this size passes. With a limit of 100, chunks of 60 and 40 are both
    // returned, while 60 and 41 fail on the second.
    qint64 maxBytes = 0;
    qint64 received = 0;
    bool done = false;
    // Null after a normal end; otherwise thrown again by each later read.
    std::exception_ptr error;

    // Only the first end counts, so an inner read that fails after a termination does not replace
    // the stored reason.
    void end(std::exception_ptr failure)
    {
        if (done)
            return;
        done = true;
        error = std::move(failure);
        state->finish();
    }
};

// Takes the body by value: the coroutine keeps it alive while suspended, even if the response
// object is destroyed meanwhile.
QCoro::Task<std::optional<QByteArray>> readBodyChunk(std::shared_ptr<DeadlineBody> body)
{
    if (body->done) {
        if (body->error)
            std::rethrow_exception(body->error);
        co_return std::nullopt;
    }
    std::optional<QByteArray> chunk;
    try {
        chunk = co_await body->inner->readChunk();
    } catch (...) {
        // The termination (deadline, trigger, close) is the reason the inner read was aborted: report it.
        body->end(body->state->termination() ? body->state->termination() : std::current_exception());
        std::rethrow_exception(body->error);
    }
    if (!chunk) {
        // The request finishes only here on the normal path, so the deadline also covers a slow
        // body.
        body->end(nullptr);
    } else if ((body->received += chunk->size()) > body->maxBytes) {
        // The rest is never read: the inner request is aborted with the request's end. What was read is dropped
        // with the failure, and its heap goes back afterwards.
        ZHeap::releaseAfterLargeWork();
        // The failure is stored before the inner request is aborted, so an error caused by that
        // abort cannot take its place.
        body->end(std::make_exception_ptr(ZHttpResponseTooLargeException(body->state->url(), body->maxBytes)));
        body->state->abortAndFinish();
        std::rethrow_exception(body->error);
    }
    co_return chunk;
}

class DeadlineStreamedResponse : public ZHttpStreamedResponse {
public:
    DeadlineStreamedResponse(std::unique_ptr<ZHttpStreamedResponse> inner, std::shared_ptr<RequestState> state,
                             qint64 maxBytes)
        : _head(inner->head()), _body(std::make_shared<DeadlineBody>())
    {
        _body->inner = std::move(inner);
        _body->state = std::move(state);
        _body->maxBytes = maxBytes;
        // Registered last, because an earlier termination calls the handler at once and end()
        // needs the state. The reference is weak since the body owns the state, which in turn owns
        // the handler.
        _body->state->handleTermination([weak = std::weak_ptr<DeadlineBody>(_body)](std::exception_ptr error) {
            if (auto body = weak.lock())
                body->end(std::move(error));
        });
    }

    // Dropping a response before its body has ended aborts the request and takes it off the
    // in-flight list; after the end this does nothing.
    ~DeadlineStreamedResponse() override { cancel(nullptr); }

    const ZHttpResponseHead &head() const override { return _head; }
    QCoro::Task<std::optional<QByteArray>> readChunk() override { return readBodyChunk(_body); }
    void abort() override { cancel(std::make_exception_ptr(RequestAbortedException(_body->state->url()))); }

private:
    // The consumer gave up on the body: abort the inner request and finish the request.
    void cancel(std::exception_ptr failure)
    {
        if (_body->done)
            return;
        _body->done = true;
        _body->error = std::move(failure);
        _body->state->abortAndFinish();
    }

    ZHttpResponseHead _head;
    std::shared_ptr<DeadlineBody> _body;
};

// Waits for the head. On failure it finishes the state itself; on success the state passes to the
// response with its timer still running.
QCoro::Task<std::unique_ptr<ZHttpStreamedResponse>>
sendUntilTerminated(QCoro::Task<std::unique_ptr<ZHttpStreamedResponse>> innerSend, std::shared_ptr<RequestState> state,
                    qint64 maxBytes)
{
    std::unique_ptr<ZHttpStreamedResponse> response;
    try {
        response = co_await std::move(innerSend);
    } catch (...) {
        const std::exception_ptr failure = state->termination() ? state->termination() : std::current_exception();
        state->finish();
        std::rethrow_exception(failure);
    }
    // Refuses a declared oversize before any body is read. Without a declared length, the count in
    // readBodyChunk() is the only limit.
    if (response->head().contentLength && *response->head().contentLength > maxBytes) {
        response->abort();
        state->abortAndFinish();
        throw ZHttpResponseTooLargeException(state->url(), maxBytes);
    }
    co_return std::make_unique<DeadlineStreamedResponse>(std::move(response), std::move(state), maxBytes);
}

} // namespace

ZDeadlineHttpClient::ZDeadlineHttpClient(std::chrono::milliseconds deadline, std::unique_ptr<ZHttpClient> inner,
                                         qint64 maxResponseBytes)
    : _deadline(deadline), _inner(inner ? std::move(inner) : std::make_unique<ZQtHttpClient>()),
      _maxResponseBytes(maxResponseBytes), _inFlight(std::make_shared<InFlight>())
{
    if (maxResponseBytes <= 0)
        throw ZArgumentError(QStringLiteral("maxResponseBytes"), QStringLiteral("Must be positive."),
                             QString::number(maxResponseBytes));
}

ZDeadlineHttpClient::~ZDeadlineHttpClient() { close(); }

// The caller's trigger is not copied, as combineWith() already links it to the one passed here.
// The redirect limit is set to 5 whatever the request asked for.
ZHttpRequest ZDeadlineHttpClient::_copyAsAbortable(const ZHttpRequest &request, std::shared_ptr<ZAbortTrigger> trigger)
{
    ZHttpRequest copy;
    copy.method = request.method;
    copy.url = request.url;
    copy.headers = request.headers;
    copy.body = request.body;
    copy.maxRedirects = 5;
    copy.abortTrigger = std::move(trigger);
    return copy;
}

QCoro::Task<std::unique_ptr<ZHttpStreamedResponse>> ZDeadlineHttpClient::send(ZHttpRequest request)
{
    if (_closed)
        throw ClientException(QStringLiteral("HTTP client is closed"), request.url);

    auto onFinish = [weakList = std::weak_ptr<InFlight>(_inFlight)](RequestState *finished) {
        if (auto list = weakList.lock())
            std::erase_if(*list, [finished](const auto &state) { return state.get() == finished; });
    };
    auto state = std::make_shared<RequestState>(request.method, request.url, _deadline, std::move(onFinish));
    _inFlight->push_back(state);
    // Armed before the inner send starts, so the time until the head arrives counts towards the
    // deadline.
    state->armTimer();
    state->combineWith(request.abortTrigger);

    auto innerSend = _inner->send(_copyAsAbortable(request, state->abortTrigger()));
    // Nothing of this client is touched after the first suspension.
    co_return co_await sendUntilTerminated(std::move(innerSend), std::move(state), _maxResponseBytes);
}

void ZDeadlineHttpClient::close()
{
    if (_closed)
        return;
    _closed = true;
    // Terminating a request can finish it and erase it from _inFlight, which would invalidate a
    // loop over the list itself. The copy also keeps the states alive meanwhile.
    const InFlight snapshot = *_inFlight;
    for (const auto &state : snapshot)
        state->_terminate(std::make_exception_ptr(RequestAbortedException(state->url())));
    _inner->close();
}
