#pragma once

#include <QByteArray>
#include <QList>
#include <QtGlobal>

namespace backend_tests {

// A plain blocking connection to the server on 127.0.0.1, for what a well-behaved client never sends: a request cut
// short, one byte at a time, or nothing at all.
class RawConnection {
public:
    // `receiveBuffer` above 0 makes the connection's receive buffer that small, so that what it does not read soon
    // stays with the server.
    explicit RawConnection(quint16 port, int receiveBuffer = 0);
    ~RawConnection();
    RawConnection(const RawConnection &) = delete;
    RawConnection &operator=(const RawConnection &) = delete;

    bool connected() const { return _connected; }
    bool send(const QByteArray &bytes) const;
    // What arrives until the server closes the connection, `ms` pass or (when above 0) `enough` bytes are in.
    QByteArray receive(int ms, qsizetype enough = 0) const;
    // True when the server closed the connection, waiting at most `ms` for it.
    bool closedWithin(int ms) const;

private:
    int _socket;
    bool _connected = false;
};

// One answer of those a raw connection received.
struct RawAnswer {
    int status = 0;
    QByteArray head; // the status line and the headers
    QByteArray body;
};

// The answers in `received`, in their order; an answer cut short ends the list.
QList<RawAnswer> splitAnswers(const QByteArray &received);

} // namespace backend_tests
