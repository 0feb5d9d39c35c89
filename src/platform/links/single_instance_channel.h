#pragma once

#include "platform/network/network_api.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <chrono>
#include <memory>

// Lets a second start of the program hand its message (a link) to the instance that already runs, then exit.
// The first instance listens on a local socket in the user's private runtime folder; both ends check that the
// process at the other end runs as the same user, and a peer of another user is given nothing and heard not at
// all. Each connection delivers one message of at most kMaxMessageBytes, ended by a line feed or by closing the
// connection. Longer messages are dropped. The socket is the transport module's (platform/modules/transport_module.h),
// loaded by the first send or listen.
class ZSingleInstanceChannel : public QObject {
    Q_OBJECT
public:
    static constexpr qsizetype kMaxMessageBytes = 8192;
    // A connection that has not delivered its message by then is closed, and what it sent is dropped.
    static constexpr std::chrono::milliseconds kConnectionLimit{5000};

    // What became of a message handed to the running instance.
    using Delivery = ZLinkDelivery;

    explicit ZSingleInstanceChannel(QString serverName, QObject *parent = nullptr);
    ~ZSingleInstanceChannel() override;

    // The socket's path in the current user's runtime folder ($XDG_RUNTIME_DIR when it is the user's and closed
    // to others, else a folder of the user's with mode 0700 in the temporary folder), the same in every process
    // of that user; empty when there is no such folder.
    static QString defaultServerName();

    // Hands `message` to the instance listening on `serverName`, unless the listener runs as another user. Blocks
    // for at most `timeout`; call it before the event loop. Without the transport module nothing is sent (notSent).
    static Delivery sendToRunningInstance(const QString &serverName, const QByteArray &message,
                                          std::chrono::milliseconds timeout = std::chrono::seconds(2));

    // Starts listening. A socket left behind by a crashed instance is removed first, unless a process still
    // answers on it. False when listening failed (errorString() tells why).
    bool listen();
    bool isListening() const;
    QString errorString() const { return _error; }
    const QString &serverName() const { return _serverName; }

Q_SIGNALS:
    void messageReceived(const QByteArray &message);

private:
    QString _serverName;
    std::unique_ptr<ZLinkListener> _listener;
    QString _error;
};
