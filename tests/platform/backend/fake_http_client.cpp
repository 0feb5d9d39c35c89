/*
 * Plays back queued replies in place of a network: a test queues them, and send() records the
 * request, takes the front reply and turns it into a response or a thrown failure. A gated reply
 * leaves the queue before send() waits, so a later request gets the next reply and can finish
 * first.
 */
#include "fake_http_client.h"

#include "platform/errors/http_exceptions.h"

#include <QCoroSignal>

namespace {

class CannedResponse : public ZHttpStreamedResponse {
public:
    CannedResponse(ZHttpResponseHead head, QByteArray body) : _head(std::move(head)), _body(std::move(body)) {}
    const ZHttpResponseHead &head() const override { return _head; }
    // Hands out the whole body as one chunk, even an empty one; the next call, or a first call
    // after abort(), gives nullopt.
    QCoro::Task<std::optional<QByteArray>> readChunk() override
    {
        if (_done)
            co_return std::nullopt;
        _done = true;
        co_return QByteArray(_body);
    }
    void abort() override { _done = true; }

private:
    ZHttpResponseHead _head;
    QByteArray _body;
    bool _done = false;
};

} // namespace

QCoro::Task<std::unique_ptr<ZHttpStreamedResponse>> FakeHttpClient::send(ZHttpRequest request)
{
    // Copied before the request is moved into the log, as the exception and finalUrl still need
    // it.
    const QUrl url = request.url;
    requests.append(std::move(request));
    if (replies.empty())
        throw ClientException(QStringLiteral("FakeHttpClient: no reply queued"), url);
    Reply reply = replies.front();
    replies.pop_front();
    // An open gate is not awaited: its signal has already fired, so the wait would never end.
    if (reply.gate && !reply.gate->isOpen())
        co_await qCoro(reply.gate.get(), &FakeGate::opened);
    if (reply.failure)
        std::rethrow_exception(reply.failure);
    ZHttpResponseHead head;
    head.statusCode = reply.status;
    // Names are lowercased, so "Content-Type" from replyJson() arrives as "content-type".
    for (const auto &[name, value] : reply.headers)
        head.headers.append({name.toLower(), value});
    head.finalUrl = url;
    co_return std::make_unique<CannedResponse>(std::move(head), reply.body);
}

void FakeHttpClient::reply(int status, QByteArray body, QList<QPair<QByteArray, QByteArray>> headers)
{
    replies.push_back({status, std::move(body), std::move(headers), nullptr, nullptr});
}

void FakeHttpClient::replyJson(int status, const std::string &json)
{
    reply(status, QByteArray::fromStdString(json), {{"Content-Type", "application/json; charset=utf-8"}});
}

void FakeHttpClient::fail(std::exception_ptr failure) { replies.push_back({0, {}, {}, std::move(failure), nullptr}); }

// Needs a reply still in the queue, so call it after queuing one and before send() takes it.
std::shared_ptr<FakeGate> FakeHttpClient::holdLast()
{
    auto gate = std::make_shared<FakeGate>();
    replies.back().gate = gate;
    return gate;
}

#include "moc_fake_http_client.cpp"
