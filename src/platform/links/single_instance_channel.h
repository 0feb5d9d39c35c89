#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>

#include <chrono>

class QLocalServer;
class QLocalSocket;

// Lets a second start of the program hand its message (a link) to the instance that already runs, then exit.
// The first instance listens on a local socket in the user's private runtime folder; both ends check that the
// process at the other end runs as the same user, and a peer of another user is given nothing and heard not at
// all. Each connection delivers one message of at most kMaxMessageBytes, ended by a line feed or by closing the
// connection. Longer messages are dropped.
class ZSingleInstanceChannel : public QObject {
    Q_OBJECT
public:
    static constexpr qsizetype kMaxMessageBytes = 8192;
    // A connection that has not delivered its message by then is closed, and what it sent is dropped.
    static constexpr std::chrono::milliseconds kConnectionLimit{5000};

    // What became of a message handed to the running instance.
    enum class Delivery {
        taken, // the running instance of this user took it
        noInstance, // nobody listens
        otherUser, // a process of another user listens on the name: it was given nothing
        notSent // too long, or the connection failed on the way
    };

    explicit ZSingleInstanceChannel(QString serverName, QObject *parent = nullptr);
    ~ZSingleInstanceChannel() override;

    // The socket's path in the current user's runtime folder ($XDG_RUNTIME_DIR when it is the user's and closed
    // to others, else a folder of the user's with mode 0700 in the temporary folder), the same in every process
    // of that user; empty when there is no such folder.
    static QString defaultServerName();

    // Hands `message` to the instance listening on `serverName`, unless the listener runs as another user. Blocks
    // for at most `timeout`; call it before the event loop.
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
    void _acceptConnections();
    void _read(QLocalSocket *socket);
    void _finish(QLocalSocket *socket);

    QString _serverName;
    QLocalServer *_server = nullptr;
    QHash<QLocalSocket *, QByteArray> _buffers;
    QString _error;
};
