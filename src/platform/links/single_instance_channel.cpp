#include "platform/links/single_instance_channel.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

#include <memory>
#include <optional>

#if defined(Q_OS_UNIX)
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

#if defined(Q_OS_UNIX)
// A folder that only this user can enter: owned by the user, no rights for group and others, not a link.
bool isPrivateFolder(const QString &path)
{
    struct stat info {};
    if (lstat(QFile::encodeName(path).constData(), &info) != 0)
        return false;
    return S_ISDIR(info.st_mode) && info.st_uid == geteuid() && (info.st_mode & 077) == 0;
}

// The user's runtime folder ($XDG_RUNTIME_DIR), or else a private folder of the user's in the temporary folder;
// empty when neither is private.
QString privateRuntimeFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (QDir::isAbsolutePath(runtime) && isPrivateFolder(runtime))
        return QDir::cleanPath(runtime);
    const QString fallback = QDir::tempPath() + QStringLiteral("/quenlar-") + QString::number(geteuid());
    // Whether it was made now or found, it is only used once it passes the check.
    ::mkdir(QFile::encodeName(fallback).constData(), 0700);
    return isPrivateFolder(fallback) ? fallback : QString();
}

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

ZSingleInstanceChannel::ZSingleInstanceChannel(QString serverName, QObject *parent)
    : QObject(parent), _serverName(std::move(serverName))
{}

ZSingleInstanceChannel::~ZSingleInstanceChannel() = default;

QString ZSingleInstanceChannel::defaultServerName()
{
#if defined(Q_OS_UNIX)
    const QString folder = privateRuntimeFolder();
    return folder.isEmpty() ? QString() : folder + QStringLiteral("/quenlar-app-links");
#else
    QString user = qEnvironmentVariable("USER");
    if (user.isEmpty())
        user = qEnvironmentVariable("USERNAME");
    const QByteArray identity = (user + QLatin1Char('\n') + QDir::homePath()).toUtf8();
    const QByteArray digest = QCryptographicHash::hash(identity, QCryptographicHash::Sha256).toHex().left(16);
    return QStringLiteral("quenlar-app-links-") + QString::fromLatin1(digest);
#endif
}

ZSingleInstanceChannel::Delivery ZSingleInstanceChannel::sendToRunningInstance(const QString &serverName,
                                                                               const QByteArray &message,
                                                                               std::chrono::milliseconds timeout)
{
    if (message.size() + 1 > kMaxMessageBytes || message.contains('\n'))
        return Delivery::notSent;
    QLocalSocket socket;
    socket.connectToServer(serverName, QIODevice::WriteOnly);
    const int limit = static_cast<int>(timeout.count());
    if (!socket.waitForConnected(limit))
        return Delivery::noInstance;
    // Whoever listens there gets the link only when it runs as this user.
    if (!isSameUser(socket)) {
        socket.abort();
        return Delivery::otherUser;
    }
    socket.write(message + '\n');
    if (!socket.waitForBytesWritten(limit) && socket.bytesToWrite() > 0)
        return Delivery::notSent;
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(limit);
    return Delivery::taken;
}

bool ZSingleInstanceChannel::listen()
{
    if (isListening())
        return true;
    if (_serverName.isEmpty()) {
        _error = QStringLiteral("There is no private runtime folder for the link channel");
        return false;
    }
    // With access options set, Qt binds in a private folder and renames the socket into place, which would
    // silently take the name from a running instance: ask first whether one answers.
    {
        QLocalSocket probe;
        probe.connectToServer(_serverName);
        if (probe.waitForConnected(500)) {
            _error = isSameUser(probe)
                         ? QStringLiteral("Another instance is listening on ") + _serverName
                         : QStringLiteral("A process of %1 is listening on %2").arg(describePeer(probe), _serverName);
            probe.abort();
            return false;
        }
    }
    // Nobody answers: whatever is left under the name belongs to an instance that crashed.
    QLocalServer::removeServer(_serverName);
    auto server = std::make_unique<QLocalServer>(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(_serverName)) {
        _error = server->errorString();
        return false;
    }
    _server = server.release();
    _error.clear();
    connect(_server, &QLocalServer::newConnection, this, &ZSingleInstanceChannel::_acceptConnections);
    return true;
}

bool ZSingleInstanceChannel::isListening() const { return _server && _server->isListening(); }

void ZSingleInstanceChannel::_acceptConnections()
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
        QTimer::singleShot(kConnectionLimit, socket, [this, socket] {
            _buffers.remove(socket);
            socket->abort();
            socket->deleteLater();
        });
        // Data may already be waiting.
        _read(socket);
    }
}

void ZSingleInstanceChannel::_read(QLocalSocket *socket)
{
    auto found = _buffers.find(socket);
    if (found == _buffers.end())
        return;
    QByteArray &buffer = found.value();
    buffer += socket->read(kMaxMessageBytes + 1 - buffer.size());
    const qsizetype end = buffer.indexOf('\n');
    if (end >= 0) {
        const QByteArray message = buffer.left(end);
        _buffers.erase(found);
        socket->abort();
        socket->deleteLater();
        if (!message.isEmpty())
            Q_EMIT messageReceived(message);
        return;
    }
    if (buffer.size() > kMaxMessageBytes) {
        _buffers.erase(found);
        socket->abort();
        socket->deleteLater();
    }
}

void ZSingleInstanceChannel::_finish(QLocalSocket *socket)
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
        Q_EMIT messageReceived(message);
}

#include "moc_single_instance_channel.cpp"
