/*
 * Gathers the bytes of each connection in a buffer of its own until a whole HTTP request is there,
 * then splits its body into envelope items, records it and answers on the same connection.
 * Recording comes before the hanging check, so a request left without an answer still shows up in
 * the results. The status, extra headers and hanging flag are read as a request completes, so a
 * change also reaches connections already open.
 */
#include "support/fake_crash_endpoint.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

FakeCrashEndpoint::FakeCrashEndpoint(QObject *parent) : QObject(parent), _server(new QTcpServer(this))
{
    _server->listen(QHostAddress::LocalHost, 0);
    connect(_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = _server->nextPendingConnection()) {
            socket->setParent(this);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { _onReadyRead(socket); });
            connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
                // A later socket may get the same address; without this it would start with the
                // leftover bytes of the old one.
                _buffers.remove(socket);
                socket->deleteLater();
            });
        }
    });
}

FakeCrashEndpoint::~FakeCrashEndpoint() = default;

quint16 FakeCrashEndpoint::port() const { return _server->serverPort(); }

QString FakeCrashEndpoint::dsn(const QString &key, const QString &project) const
{
    return QStringLiteral("http://%1@127.0.0.1:%2/%3").arg(key).arg(port()).arg(project);
}

void FakeCrashEndpoint::setResponse(int status, QList<QPair<QByteArray, QByteArray>> headers)
{
    _status = status;
    _headers = std::move(headers);
}

std::vector<nlohmann::json> FakeCrashEndpoint::events() const
{
    std::vector<nlohmann::json> all;
    for (const Request &request : _requests)
        all.insert(all.end(), request.events.begin(), request.events.end());
    return all;
}

void FakeCrashEndpoint::_onReadyRead(QTcpSocket *socket)
{
    QByteArray &buffer = _buffers[socket];
    buffer += socket->readAll();
    // One read may bring part of a request or several at once. Whole requests are taken off the
    // front; an incomplete rest stays buffered for the next readyRead.
    for (;;) {
        const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
        if (headEnd < 0)
            return;
        const QList<QByteArray> lines = buffer.left(headEnd).split('\n');
        Request request;
        const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
        request.method = requestLine.value(0);
        request.path = requestLine.value(1);
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const qsizetype colon = lines.at(i).indexOf(':');
            if (colon > 0)
                request.headers.insert(lines.at(i).left(colon).trimmed().toLower(),
                                       lines.at(i).mid(colon + 1).trimmed());
        }
        const qsizetype length = request.headers.value("content-length", "0").toLongLong();
        // With the head ending at 100 and a content-length of 50, 154 bytes must be there, 4 of
        // them for the blank line.
        if (buffer.size() < headEnd + 4 + length)
            return;
        request.body = buffer.mid(headEnd + 4, length);
        buffer.remove(0, headEnd + 4 + length);
        request = _parseEnvelope(std::move(request));
        const std::string id = request.envelopeHeader.is_object() ? request.envelopeHeader.value("event_id", "") : "";
        _requests.push_back(std::move(request));
        if (_hanging)
            continue;
        const QByteArray body = QByteArray::fromStdString(nlohmann::json{{"id", id}}.dump());
        QByteArray reply = "HTTP/1.1 " + QByteArray::number(_status) + " Status\r\n";
        reply += "Content-Type: application/json\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n";
        for (const auto &[name, value] : _headers)
            reply += name + ": " + value + "\r\n";
        reply += "\r\n" + body;
        socket->write(reply);
    }
}

FakeCrashEndpoint::Request FakeCrashEndpoint::_parseEnvelope(Request request)
{
    const QByteArray &body = request.body;
    qsizetype at = body.indexOf('\n');
    if (at < 0)
        return request;
    // The last argument turns a parse error into a discarded value instead of an exception.
    request.envelopeHeader = nlohmann::json::parse(body.left(at).toStdString(), nullptr, false);
    ++at;
    bool ok = !request.envelopeHeader.is_discarded();
    while (ok && at < body.size()) {
        const qsizetype lineEnd = body.indexOf('\n', at);
        if (lineEnd < 0) {
            ok = false;
            break;
        }
        nlohmann::json item = nlohmann::json::parse(body.mid(at, lineEnd - at).toStdString(), nullptr, false);
        if (item.is_discarded() || !item.contains("length")) {
            ok = false;
            break;
        }
        const qsizetype length = item["length"].get<qsizetype>();
        const QByteArray payload = body.mid(lineEnd + 1, length);
        // A body that ends early yields a shorter payload, and a negative length can never match,
        // so both end the parsing here.
        if (payload.size() != length) {
            ok = false;
            break;
        }
        nlohmann::json parsed = nlohmann::json::parse(payload.toStdString(), nullptr, false);
        ok = !parsed.is_discarded();
        if (ok && item.value("type", "") == "event")
            request.events.push_back(parsed);
        request.itemHeaders.push_back(std::move(item));
        // With lineEnd 40 and length 10 the payload is bytes 41 to 50 and the next item starts at
        // 51, or at 52 after a newline. The last item may do without that newline.
        at = lineEnd + 1 + length;
        if (at < body.size() && body.at(at) == '\n')
            ++at;
    }
    // An envelope with a header but no items does not count as well formed.
    request.wellFormed = ok && !request.itemHeaders.empty();
    return request;
}

#include "moc_fake_crash_endpoint.cpp"
