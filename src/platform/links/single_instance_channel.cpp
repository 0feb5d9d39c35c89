#include "platform/links/single_instance_channel.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

#include <memory>

ZSingleInstanceChannel::ZSingleInstanceChannel(QString serverName, QObject *parent)
    : QObject(parent), _serverName(std::move(serverName))
{}

ZSingleInstanceChannel::~ZSingleInstanceChannel() = default;

QString ZSingleInstanceChannel::defaultServerName()
{
    QString user = qEnvironmentVariable("USER");
    if (user.isEmpty())
        user = qEnvironmentVariable("USERNAME");
    const QByteArray identity = (user + QLatin1Char('\n') + QDir::homePath()).toUtf8();
    const QByteArray digest = QCryptographicHash::hash(identity, QCryptographicHash::Sha256).toHex().left(16);
    return QStringLiteral("quenlar-app-links-") + QString::fromLatin1(digest);
}

bool ZSingleInstanceChannel::sendToRunningInstance(const QString &serverName, const QByteArray &message,
                                                   std::chrono::milliseconds timeout)
{
    if (message.size() + 1 > kMaxMessageBytes || message.contains('\n'))
        return false;
    QLocalSocket socket;
    socket.connectToServer(serverName, QIODevice::WriteOnly);
    const int limit = static_cast<int>(timeout.count());
    if (!socket.waitForConnected(limit))
        return false;
    socket.write(message + '\n');
    if (!socket.waitForBytesWritten(limit) && socket.bytesToWrite() > 0)
        return false;
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(limit);
    return true;
}

bool ZSingleInstanceChannel::listen()
{
    if (isListening())
        return true;
    // With access options set, Qt binds in a private folder and renames the socket into place, which would
    // silently take the name from a running instance: ask first whether one answers.
    {
        QLocalSocket probe;
        probe.connectToServer(_serverName);
        if (probe.waitForConnected(500)) {
            probe.abort();
            _error = QStringLiteral("Another instance is listening on ") + _serverName;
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
