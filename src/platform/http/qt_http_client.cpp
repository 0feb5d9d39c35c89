/*
 * Runs HTTP requests over the transport module and offers them as coroutines. send() checks the
 * URL, creates an Exchange and waits for its head; the response it returns then reads the body
 * from the same Exchange. Network events change the Exchange's state and call wake(), which
 * resumes the waiting coroutine through the event loop, where it checks that state again. The
 * client holds its exchanges weakly, just to fail or count them, while the waiting coroutines and
 * responses keep them alive.
 */
#include "platform/http/qt_http_client.h"

#include "platform/errors/http_exceptions.h"
#include "platform/http/abort_trigger.h"
#include "platform/modules/transport_module.h"

#include <QCoreApplication>

#include <coroutine>

namespace {

// An explicit port wins; otherwise 443 for https and 80 for the rest, so an https URL without a
// port matches the same one with :443.
int effectivePort(const QUrl &url) { return url.port(url.scheme().toLower() == QLatin1String("https") ? 443 : 80); }

bool isSameOrigin(const QUrl &a, const QUrl &b)
{
    return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0
           && a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && effectivePort(a) == effectivePort(b);
}

bool isRedirectStatus(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

} // namespace

// One request with the redirects it follows: the current reply, the head once it is known, and the reader that
// waits for the next event. Events of the reply only record state; the waiting coroutine is resumed from the
// event loop, never from inside a caller's abort() or close().
class ZQtHttpClient::Exchange : public std::enable_shared_from_this<Exchange> {
public:
    // _url is copied from the member _request, as the parameter has been moved from by then; this
    // relies on _request being declared before _url.
    Exchange(std::shared_ptr<ZNetworkManager> manager, ZHttpRequest request)
        : _manager(std::move(manager)), _request(std::move(request)), _url(_request.url)
    {
        // Settled once from the original headers, so the same-origin rule holds for each later
        // hop.
        _credentialed = _request.hasHeader("Authorization") || _request.hasHeader("apikey");
    }

    ~Exchange()
    {
        QObject::disconnect(_triggerConnection);
        dropReply();
    }

    // Kept apart from the constructor because weak_from_this() gives an empty pointer until a
    // shared_ptr owns the object.
    void start()
    {
        if (const auto &trigger = _request.abortTrigger) {
            if (trigger->isTriggered()) {
                // No wake is needed: no coroutine waits yet, and waitForHead() finds the error on
                // its first check.
                _error = std::make_exception_ptr(RequestAbortedException(_url));
                return;
            }
            // The trigger can outlive this exchange, so the slot holds a weak pointer and the
            // destructor drops the connection.
            _triggerConnection =
                QObject::connect(trigger.get(), &ZAbortTrigger::triggered, trigger.get(), [weak = weak_from_this()] {
                    if (auto self = weak.lock())
                        self->fail(std::make_exception_ptr(RequestAbortedException(self->_url)));
                });
        }
        sendCurrent();
    }

    // The first failure wins; an exchange that already ended keeps its outcome.
    void fail(std::exception_ptr error)
    {
        // This also makes a late abort() or close() harmless to a body that was read to its end.
        if (isOver())
            return;
        _error = std::move(error);
        dropReply();
        wake();
    }

    bool isOver() const { return _error || _ended; }
    const QUrl &url() const { return _url; }

    // Reader side.
    bool hasHead() const { return _head.has_value(); }
    // Valid only once hasHead() is true.
    const ZHttpResponseHead &head() const { return *_head; }
    const std::exception_ptr &error() const { return _error; }
    bool ended() const { return _ended; }
    QByteArray takeAvailable() { return _reply ? _reply->readAll() : QByteArray(); }
    // True once the reply finished and nothing is left to read; marks the body as ended.
    bool finishIfDrained()
    {
        // The transfer can finish while bytes still sit in the reply; the body ends only after the
        // reader has taken them.
        if (!_replyFinished || (_reply && _reply->bytesAvailable() > 0))
            return false;
        _ended = true;
        dropReply();
        return true;
    }

    // Suspends unconditionally, so callers check the exchange's state just before and again after.
    // There is one _waiter slot, so only one coroutine may wait on an exchange at a time.
    struct Wait {
        Exchange &exchange;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> handle) noexcept { exchange._waiter = handle; }
        void await_resume() const noexcept {}
    };

private:
    void sendCurrent()
    {
        ZNetworkRequest request;
        request.method = _request.method;
        request.url = _url;
        request.headers = _request.headers;
        request.body = _request.body;
        // The exchange owns the reply, which is given these callbacks; a strong pointer in them
        // could form a cycle that keeps both alive.
        const auto weak = weak_from_this();
        ZNetworkReply::Events events;
        events.headersArrived = [weak] {
            if (auto self = weak.lock())
                self->onHeadersArrived();
        };
        events.readyRead = [weak] {
            if (auto self = weak.lock())
                self->wake();
        };
        events.finished = [weak] {
            if (auto self = weak.lock())
                self->onFinished();
        };
        _replyFinished = false;
        _reply = _manager->send(request, std::move(events));
    }

    // Returns true when the reply was replaced by the request to the redirect target.
    bool onHeadersArrived()
    {
        // onFinished() calls this too, so a head already taken must not be processed twice.
        if (_head || !_reply)
            return false;
        const std::optional<int> statusCode = _reply->statusCode();
        if (!statusCode)
            return false;
        const int status = *statusCode;
        const QByteArray location = _reply->rawHeader("Location");
        if (isRedirectStatus(status) && !location.isEmpty()) {
            // Location may be relative: from path /a/b, "c" leads to /a/c.
            const QUrl target = _url.resolved(QUrl::fromEncoded(location));
            // A redirect that may not be followed is no failure: it falls through and reaches the
            // caller as an ordinary response with isRedirect set.
            if (mayFollow(target)) {
                // With maxRedirects 5, five redirects are followed and the sixth fails. A limit of
                // 0 does not get here, since mayFollow() already refuses.
                if (_redirectsFollowed >= _request.maxRedirects) {
                    fail(std::make_exception_ptr(ClientException(QStringLiteral("Redirect limit exceeded"), _url)));
                    // True here as well: the reply is gone, so onFinished() must not go on with
                    // it.
                    return true;
                }
                followRedirect(status, target);
                return true;
            }
        }

        ZHttpResponseHead head;
        head.statusCode = status;
        head.reasonPhrase = _reply->reasonPhrase();
        for (const auto &[name, value] : _reply->rawHeaders())
            head.headers.append({name.toLower(), value});
        bool ok = false;
        // A missing, malformed or negative length leaves contentLength unset rather than 0.
        const qint64 length = head.header("content-length").trimmed().toLongLong(&ok);
        if (ok && length >= 0)
            head.contentLength = length;
        head.finalUrl = _url;
        head.isRedirect = isRedirectStatus(status) && !location.isEmpty();
        _head = std::move(head);
        wake();
        return false;
    }

    void onFinished()
    {
        if (isOver() || !_reply)
            return;
        const auto self = shared_from_this();
        // Checked before the head, so a transfer that breaks off midway fails the body instead of
        // ending it as if complete.
        if (const ZNetworkFailure failure = _reply->failure(); failure != ZNetworkFailure::none) {
            fail(failureForReplyError(failure, _reply->errorString(), _url));
            return;
        }
        if (!_head) {
            // Covers a reply that finished without its head having been taken; this may still
            // start a redirect, whose new reply reports its own end.
            if (onHeadersArrived())
                return;
            if (!_head) {
                fail(std::make_exception_ptr(
                    ClientException(QStringLiteral("Connection closed before full header was received"), _url)));
                return;
            }
        }
        // The reply is kept, as it may hold unread bytes; finishIfDrained() releases it.
        _replyFinished = true;
        wake();
    }

    bool mayFollow(const QUrl &target) const
    {
        if (_request.maxRedirects <= 0 || !isHttpOrHttpsUrl(target))
            return false;
        // A redirect from https down to http is refused even for requests without credentials.
        if (_url.scheme().toLower() == QLatin1String("https") && target.scheme().toLower() != QLatin1String("https"))
            return false;
        // The comparison is with the current hop; as each hop has to match, a credentialed request
        // stays on its first origin.
        return !_credentialed || isSameOrigin(_url, target);
    }

    void followRedirect(int status, const QUrl &target)
    {
        ++_redirectsFollowed;
        const QByteArray method = _request.method.toUpper();
        // A 303 turns any method but HEAD into GET, and 301 or 302 does so for POST only. A PUT
        // answered with 302, or any request answered with 307 or 308, is repeated with its method
        // and body.
        if ((status == 303 && method != "HEAD") || ((status == 301 || status == 302) && method == "POST")) {
            _request.method = QByteArrayLiteral("GET");
            _request.body.clear();
            // These headers describe the body just cleared. The edits are made to _request itself,
            // so they last for the hops that follow.
            _request.headers.removeIf([](const auto &h) {
                return h.first.compare("Content-Type", Qt::CaseInsensitive) == 0
                       || h.first.compare("Content-Length", Qt::CaseInsensitive) == 0;
            });
        }
        dropReply();
        // Set before sendCurrent(), which takes the address from _url; later relative redirects
        // and error texts use it too.
        _url = target;
        sendCurrent();
    }

    // The reply goes with its events: a transfer still running is aborted without a word to this exchange.
    void dropReply() { _reply.reset(); }

    void wake()
    {
        // Without a waiter nothing is lost, because the state is already recorded. Several events
        // before the queued call runs share one wake-up.
        if (!_waiter || _wakeQueued)
            return;
        _wakeQueued = true;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [weak = weak_from_this()] {
                // The exchange may be gone by the time the call runs; if not, self keeps it alive
                // while the coroutine runs.
                auto self = weak.lock();
                if (!self)
                    return;
                // Cleared before resuming, so that a coroutine that waits again can be woken
                // again.
                self->_wakeQueued = false;
                // The slot is emptied first, since the resumed coroutine may store a new handle in
                // it before resume() returns.
                if (auto waiter = std::exchange(self->_waiter, {}))
                    waiter.resume();
            },
            Qt::QueuedConnection);
    }

    std::shared_ptr<ZNetworkManager> _manager;
    ZHttpRequest _request;
    QUrl _url;
    bool _credentialed = false;
    int _redirectsFollowed = 0;
    std::unique_ptr<ZNetworkReply> _reply;
    QMetaObject::Connection _triggerConnection;
    bool _replyFinished = false;
    // Set once, for the final response; redirects that were followed leave it empty.
    std::optional<ZHttpResponseHead> _head;
    std::exception_ptr _error;
    // Marks a body read to its end. At most one of _error and _ended is set, and either one makes
    // the exchange over.
    bool _ended = false;
    std::coroutine_handle<> _waiter;
    bool _wakeQueued = false;
};

namespace {

using Exchange = ZQtHttpClient::Exchange;

// Free coroutines over the shared exchange: they never touch a client or response object after a suspension,
// so either may be destroyed while a read waits.
QCoro::Task<void> waitForHead(std::shared_ptr<Exchange> exchange)
{
    while (true) {
        // The head is looked at before the error: if the transfer fails just after its head
        // arrived, the caller still gets the response and meets the failure when reading.
        if (exchange->hasHead())
            co_return;
        if (exchange->error())
            std::rethrow_exception(exchange->error());
        co_await Exchange::Wait{*exchange};
    }
}

QCoro::Task<std::optional<QByteArray>> readChunkOf(std::shared_ptr<Exchange> exchange)
{
    while (true) {
        // A failure comes before any data, and since fail() drops the reply, bytes not yet read
        // are gone with it.
        if (exchange->error())
            std::rethrow_exception(exchange->error());
        if (exchange->ended())
            co_return std::nullopt;
        QByteArray data = exchange->takeAvailable();
        if (!data.isEmpty())
            co_return data;
        // Asked only after an empty read, so the last bytes are handed out before the end is
        // reported.
        if (exchange->finishIfDrained())
            co_return std::nullopt;
        co_await Exchange::Wait{*exchange};
    }
}

class QtStreamedResponse : public ZHttpStreamedResponse {
public:
    // Needs an exchange whose head is known. The head is copied, so head() stays valid for as long
    // as the response lives.
    explicit QtStreamedResponse(std::shared_ptr<Exchange> exchange)
        : _exchange(std::move(exchange)), _head(_exchange->head())
    {}
    // Dropping a response stops a transfer still running; after a full read fail() changes
    // nothing. A read still waiting ends with RequestAbortedException.
    ~QtStreamedResponse() override { abort(); }

    const ZHttpResponseHead &head() const override { return _head; }
    QCoro::Task<std::optional<QByteArray>> readChunk() override { return readChunkOf(_exchange); }
    void abort() override { _exchange->fail(std::make_exception_ptr(RequestAbortedException(_exchange->url()))); }

private:
    std::shared_ptr<Exchange> _exchange;
    ZHttpResponseHead _head;
};

QCoro::Task<std::unique_ptr<ZHttpStreamedResponse>> awaitResponse(std::shared_ptr<Exchange> exchange)
{
    co_await waitForHead(exchange);
    co_return std::make_unique<QtStreamedResponse>(std::move(exchange));
}

} // namespace

std::exception_ptr ZQtHttpClient::failureForReplyError(ZNetworkFailure failure, const QString &errorString,
                                                       const QUrl &url)
{
    switch (failure) {
    case ZNetworkFailure::hostNotFound:
        return std::make_exception_ptr(
            ClientSocketException(QStringLiteral("Failed host lookup: '%1'").arg(url.host()), url));
    case ZNetworkFailure::connectionRefused:
        return std::make_exception_ptr(ClientSocketException(QStringLiteral("Connection refused"), url));
    case ZNetworkFailure::remoteHostClosed:
        return std::make_exception_ptr(ClientSocketException(QStringLiteral("Connection reset by peer"), url));
    case ZNetworkFailure::timeout:
        return std::make_exception_ptr(ClientSocketException(QStringLiteral("Connection timed out"), url));
    case ZNetworkFailure::networkUnreachable:
        return std::make_exception_ptr(ClientSocketException(QStringLiteral("Network is unreachable"), url));
    case ZNetworkFailure::canceled:
        return std::make_exception_ptr(RequestAbortedException(url));
    case ZNetworkFailure::none:
    // Failures without a case of their own carry the transport's text in a plain ClientException.
    case ZNetworkFailure::other:
        break;
    }
    return std::make_exception_ptr(ClientException(errorString, url));
}

ZQtHttpClient::ZQtHttpClient() = default;

// Made with the first request: a client made at start-up and asked nothing before the first page is shown (the
// sign-in page) leaves the transport module unloaded until then.
const std::shared_ptr<ZNetworkManager> &ZQtHttpClient::manager()
{
    if (!_manager)
        _manager = ZTransportModule::api().makeManager();
    return _manager;
}

// Requests still running fail with the closed error, including bodies of responses that outlive
// the client.
ZQtHttpClient::~ZQtHttpClient() { close(); }

QCoro::Task<std::unique_ptr<ZHttpStreamedResponse>> ZQtHttpClient::send(ZHttpRequest request)
{
    // Thrown inside a coroutine, so the caller meets these failures when awaiting the task.
    if (_closed)
        throw ClientException(QStringLiteral("HTTP client is closed"), request.url);
    if (!isHttpOrHttpsUrl(request.url))
        throw ClientException(QStringLiteral("Unsupported URL '%1'").arg(failureUrlText(request.url)), request.url);

    auto exchange = std::make_shared<Exchange>(manager(), std::move(request));
    // Finished exchanges leave expired entries behind; dropping them here keeps the list from
    // growing with each request.
    std::erase_if(_exchanges, [](const auto &weak) { return weak.expired(); });
    _exchanges.push_back(exchange);
    exchange->start();
    // Nothing of this client is touched after the first suspension.
    co_return co_await awaitResponse(std::move(exchange));
}

void ZQtHttpClient::close()
{
    if (_closed)
        return;
    _closed = true;
    // The list is taken out first, so the loop runs over a copy that nothing else changes.
    const auto exchanges = std::exchange(_exchanges, {});
    for (const auto &weak : exchanges) {
        if (auto exchange = weak.lock())
            exchange->fail(
                std::make_exception_ptr(ClientException(QStringLiteral("HTTP client is closed"), exchange->url())));
    }
    // Tests the member rather than calling manager(), which would create a manager just to close
    // it.
    if (_manager)
        _manager->clearConnectionCache();
}

int ZQtHttpClient::activeRequestCount() const
{
    int count = 0;
    for (const auto &weak : _exchanges) {
        // A request counts until its body has been read to the end or it has failed, not merely
        // until its head arrived.
        if (auto exchange = weak.lock(); exchange && !exchange->isOver())
            ++count;
    }
    return count;
}
