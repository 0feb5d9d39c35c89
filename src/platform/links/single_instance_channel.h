#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>

#include <chrono>

class QLocalServer;
class QLocalSocket;

// Lets a second start of the program hand its message (a link) to the instance that already runs, then exit.
// The first instance listens on a local socket that only the same user can reach; each connection delivers one
// message of at most kMaxMessageBytes, ended by a line feed or by closing the connection. Longer messages are
// dropped.
class ZSingleInstanceChannel : public QObject {
    Q_OBJECT
public:
    static constexpr qsizetype kMaxMessageBytes = 8192;
    // A connection that has not delivered its message by then is closed, and what it sent is dropped.
    static constexpr std::chrono::milliseconds kConnectionLimit{5000};

    explicit ZSingleInstanceChannel(QString serverName, QObject *parent = nullptr);
    ~ZSingleInstanceChannel() override;

    // A name private to the current user, the same in every process of that user.
    static QString defaultServerName();

    // Hands `message` to the instance listening on `serverName`. True when a running instance took it; false
    // when none runs (or the message is too long). Blocks for at most `timeout`; call it before the event loop.
    static bool sendToRunningInstance(const QString &serverName, const QByteArray &message,
                                      std::chrono::milliseconds timeout = std::chrono::seconds(2));

    // Starts listening. A socket left behind by a crashed instance is removed first, unless an instance still
    // answers on it. False when listening failed (errorString() tells why).
    bool listen();
    bool isListening() const;
    QString errorString() const { return _error; }
    const QString &serverName() const { return _serverName; }

Q_SIGNALS:
    void messageReceived(const QByteArray &message);

private:
    void _acceptConnections();
    void _read(QLocalSocket *socket);
    void _finish(QLocalSocket *socket);

    QString _serverName;
    QLocalServer *_server = nullptr;
    QHash<QLocalSocket *, QByteArray> _buffers;
    QString _error;
};
