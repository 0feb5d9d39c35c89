/*
 * Sends requests through QNetworkAccessManager and wraps each Qt reply in an object that forwards
 * its signals to the caller's callbacks. The wrapper controls the request: destroying it silences
 * the callbacks, aborts a running transfer and schedules the Qt reply for deletion. The Qt reply
 * may also go first, together with its manager, so the wrapper tracks it with a guarded pointer
 * and then answers with empty values.
 */
#include "platform/network/qt_network_manager.h"

#include "platform/network/network_failure.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

#include <vector>

namespace {

class QtNetworkReply : public ZNetworkReply {
public:
    QtNetworkReply(QNetworkReply *reply, Events events) : _reply(reply)
    {
        // An event the caller left empty is not called.
        const auto forward = [reply](auto signal, std::function<void()> call) {
            // The reply is also the context object, so the connection ends with it and the
            // callback runs in the reply's thread.
            return QObject::connect(reply, signal, reply, [call = std::move(call)] {
                if (call)
                    call();
            });
        };
        _connections = {
            forward(&QNetworkReply::metaDataChanged, std::move(events.headersArrived)),
            forward(&QNetworkReply::readyRead, std::move(events.readyRead)),
            forward(&QNetworkReply::finished, std::move(events.finished)),
        };
    }

    ~QtNetworkReply() override
    {
        // Disconnecting comes first because abort emits finished at once. The caller would
        // otherwise get that event while it is destroying this object.
        for (const auto &connection : _connections)
            QObject::disconnect(connection);
        if (QNetworkReply *reply = _reply.data()) {
            if (reply->isRunning())
                reply->abort();
            // Not deleted here: the reply may be inside one of its own signals.
            reply->deleteLater();
        }
    }

    std::optional<int> statusCode() const override
    {
        if (!_reply)
            return std::nullopt;
        const QVariant status = _reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        // The attribute is invalid until a status line has arrived, and stays so when the
        // connection fails before one. That gives nullopt rather than a status of 0.
        return status.isValid() ? std::optional<int>(status.toInt()) : std::nullopt;
    }
    QByteArray reasonPhrase() const override
    {
        return _reply ? _reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray() : QByteArray();
    }
    QByteArray rawHeader(const QByteArray &name) const override
    {
        return _reply ? _reply->rawHeader(name) : QByteArray();
    }
    bool hasRawHeader(const QByteArray &name) const override { return _reply && _reply->hasRawHeader(name); }
    QList<QPair<QByteArray, QByteArray>> rawHeaders() const override
    {
        QList<QPair<QByteArray, QByteArray>> headers;
        if (_reply) {
            for (const auto &[name, value] : _reply->rawHeaderPairs())
                headers.append({name, value});
        }
        return headers;
    }
    qint64 bytesAvailable() const override { return _reply ? _reply->bytesAvailable() : 0; }
    QByteArray readAll() override { return _reply ? _reply->readAll() : QByteArray(); }
    ZNetworkFailure failure() const override
    {
        // The reply was deleted before this wrapper, so its error can no longer be read and the
        // request counts as canceled.
        if (!_reply)
            return ZNetworkFailure::canceled;
        // The status decides how the error is read: a 404 with its status line is none, while a
        // refused connection has no status and stays connectionRefused.
        return networkFailureOf(_reply->error(), statusCode().has_value());
    }
    QString errorString() const override { return _reply ? _reply->errorString() : QString(); }

private:
    // Becomes null by itself when Qt deletes the reply, which is why the accessors test it first.
    QPointer<QNetworkReply> _reply;
    std::vector<QMetaObject::Connection> _connections;
};

} // namespace

ZQtNetworkManager::ZQtNetworkManager() : _manager(new QNetworkAccessManager) {}

// Replies still on their way belong to the manager: it goes once the event loop has handed them their last events,
// or at once when there is no event loop any more (a manager of a static object, at the process's end).
ZQtNetworkManager::~ZQtNetworkManager()
{
    if (QCoreApplication::instance())
        _manager->deleteLater();
    else
        delete _manager;
}

std::unique_ptr<ZNetworkReply> ZQtNetworkManager::send(const ZNetworkRequest &request, ZNetworkReply::Events events)
{
    QNetworkRequest sent(request.url);
    sent.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    sent.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    sent.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    // Zero or a negative value sets no limit, which leaves Qt's default of no transfer timeout.
    if (request.transferTimeout.count() > 0)
        sent.setTransferTimeout(static_cast<int>(request.transferTimeout.count()));
    // setRawHeader replaces an earlier value, so if a name occurs twice the later entry is the one
    // sent.
    for (const auto &[name, value] : request.headers)
        sent.setRawHeader(name, value);

    // Qt's custom verb is sent as given, so upper case here serves both the comparisons below and
    // the request itself: "get" takes the GET branch and "patch" goes out as "PATCH".
    const QByteArray method = request.method.toUpper();
    const QByteArray &body = request.body;
    QNetworkReply *reply = nullptr;
    // The get and deleteResource calls used here take no body. A GET or DELETE that has one
    // therefore falls through to sendCustomRequest, which carries it.
    if (method == "GET" && body.isEmpty())
        reply = _manager->get(sent);
    else if (method == "HEAD")
        reply = _manager->head(sent);
    else if (method == "POST")
        reply = _manager->post(sent, body);
    else if (method == "PUT")
        reply = _manager->put(sent, body);
    else if (method == "DELETE" && body.isEmpty())
        reply = _manager->deleteResource(sent);
    else
        reply = _manager->sendCustomRequest(sent, method, body);
    return std::make_unique<QtNetworkReply>(reply, std::move(events));
}

void ZQtNetworkManager::clearConnectionCache() { _manager->clearConnectionCache(); }
