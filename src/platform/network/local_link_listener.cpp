#include "platform/network/local_link_listener.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

#include <memory>
#include <optional>

#if defined(Q_OS_UNIX)
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace {

#if defined(Q_OS_UNIX)
// The user id of the process at the other end of a connected local socket.
std::optional<uid_t> peerUserId(const QLocalSocket &socket)
{
    const int descriptor = static_cast<int>(socket.socketDescriptor());
    if (descriptor < 0)
        return std::nullopt;
#if defined(Q_OS_LINUX)
    ucred credentials{};
    socklen_t size = sizeof credentials;
    if (getsockopt(descriptor, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0 || size != sizeof credentials)
        return std::nullopt;
    return credentials.uid;
#else
    uid_t uid = 0;
    gid_t gid = 0;
    if (getpeereid(descriptor, &uid, &gid) != 0)
        return std::nullopt;
    return uid;
#endif
}

bool isSameUser(const QLocalSocket &socket)
{
    const std::optional<uid_t> peer = peerUserId(socket);
    return peer && *peer == geteuid();
}

QString describePeer(const QLocalSocket &socket)
{
    const std::optional<uid_t> peer = peerUserId(socket);
    return peer ? QStringLiteral("user id %1").arg(*peer) : QStringLiteral("an unknown user");
}
#else
// Elsewhere the pipe's access list (UserAccessOption) admits this user only.
bool isSameUser(const QLocalSocket &) { return true; }
QString describePeer(const QLocalSocket &) { return QStringLiteral("another user"); }
#endif

} // namespace

ZLocalLinkListener::ZLocalLinkListener(qsizetype maxBytes, std::chrono::milliseconds connectionLimit,
                                       std::function<void(const QByteArray &)> received)
    : _maxBytes(maxBytes), _connectionLimit(connectionLimit), _received(std::move(received))
{}

ZLocalLinkListener::~ZLocalLinkListener() = default;

ZLinkDelivery ZLocalLinkListener::send(const QString &serverName, const QByteArray &message, qsizetype maxBytes,
                                       std::chrono::milliseconds timeout)
{
    if (message.size() + 1 > maxBytes || message.contains('\n'))
        return ZLinkDelivery::notSent;
    QLocalSocket socket;
    socket.connectToServer(serverName, QIODevice::WriteOnly);
    const int limit = static_cast<int>(timeout.count());
    if (!socket.waitForConnected(limit))
        return ZLinkDelivery::noInstance;
    // Whoever listens there gets the link only when it runs as this user.
    if (!isSameUser(socket)) {
        socket.abort();
        return ZLinkDelivery::otherUser;
    }
    socket.write(message + '\n');
    if (!socket.waitForBytesWritten(limit) && socket.bytesToWrite() > 0)
        return ZLinkDelivery::notSent;
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(limit);
    return ZLinkDelivery::taken;
}

bool ZLocalLinkListener::listen(const QString &serverName, QString &error)
{
    // With access options set, Qt binds in a private folder and renames the socket into place, which would
    // silently take the name from a running instance: ask first whether one answers.
    {
        QLocalSocket probe;
        probe.connectToServer(serverName);
        if (probe.waitForConnected(500)) {
            error = isSameUser(probe)
                        ? QStringLiteral("Another instance is listening on ") + serverName
                        : QStringLiteral("A process of %1 is listening on %2").arg(describePeer(probe), serverName);
            probe.abort();
            return false;
        }
    }
    // Nobody answers: whatever is left under the name belongs to an instance that crashed.
    QLocalServer::removeServer(serverName);
    auto server = std::make_unique<QLocalServer>(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(serverName)) {
        error = server->errorString();
        return false;
    }
    _server = server.release();
    connect(_server, &QLocalServer::newConnection, this, &ZLocalLinkListener::_acceptConnections);
    return true;
}

bool ZLocalLinkListener::isListening() const { return _server && _server->isListening(); }

void ZLocalLinkListener::_acceptConnections()
{
    while (QLocalSocket *socket = _server->nextPendingConnection()) {
        // Only this user's own starts may hand a link over.
        if (!isSameUser(*socket)) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        _buffers.insert(socket, {});
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { _read(socket); });
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] { _finish(socket); });
        // A connection cut off at the limit delivers nothing: what arrived so far may be a link cut short.
        QTimer::singleShot(_connectionLimit, socket, [this, socket] {
            _buffers.remove(socket);
            socket->abort();
            socket->deleteLater();
        });
        // Data may already be waiting.
        _read(socket);
    }
}

void ZLocalLinkListener::_read(QLocalSocket *socket)
{
    auto found = _buffers.find(socket);
    if (found == _buffers.end())
        return;
    QByteArray &buffer = found.value();
    buffer += socket->read(_maxBytes + 1 - buffer.size());
    const qsizetype end = buffer.indexOf('\n');
    if (end >= 0) {
        const QByteArray message = buffer.left(end);
        _buffers.erase(found);
        socket->abort();
        socket->deleteLater();
        if (!message.isEmpty())
            _received(message);
        return;
    }
    if (buffer.size() > _maxBytes) {
        _buffers.erase(found);
        socket->abort();
        socket->deleteLater();
    }
}

void ZLocalLinkListener::_finish(QLocalSocket *socket)
{
    auto found = _buffers.find(socket);
    if (found == _buffers.end())
        return;
    _read(socket);
    found = _buffers.find(socket);
    if (found == _buffers.end())
        return;
    // Closed without a line feed: what arrived is the message.
    const QByteArray message = found.value();
    _buffers.erase(found);
    socket->deleteLater();
    if (!message.isEmpty())
        _received(message);
}
