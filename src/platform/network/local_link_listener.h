#pragma once

#include "platform/network/network_api.h"

#include <QHash>
#include <QObject>

class QLocalServer;
class QLocalSocket;

// The links of later starts, on a local socket: both ends check that the process at the other end runs as the same
// user, and a peer of another user is given nothing and heard not at all. Each connection delivers one message,
// ended by a line feed or by closing the connection.
class ZLocalLinkListener : public QObject, public ZLinkListener {
public:
    ZLocalLinkListener(qsizetype maxBytes, std::chrono::milliseconds connectionLimit,
                       std::function<void(const QByteArray &)> received);
    ~ZLocalLinkListener() override;

    // Hands `message` to the instance listening on `serverName` (see ZNetworkApi::sendLink).
    static ZLinkDelivery send(const QString &serverName, const QByteArray &message, qsizetype maxBytes,
                              std::chrono::milliseconds timeout);

    // Starts listening; false when a process answers on the name already or listening failed (`error` tells why).
    bool listen(const QString &serverName, QString &error);
    bool isListening() const override;

private:
    void _acceptConnections();
    void _read(QLocalSocket *socket);
    void _finish(QLocalSocket *socket);

    qsizetype _maxBytes;
    std::chrono::milliseconds _connectionLimit;
    std::function<void(const QByteArray &)> _received;
    QLocalServer *_server = nullptr;
    QHash<QLocalSocket *, QByteArray> _buffers;
};
