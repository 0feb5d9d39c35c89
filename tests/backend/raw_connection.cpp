/*
 * Talks to the server over a bare TCP socket and cuts the bytes that come back into HTTP answers.
 * The constructor connects and the destructor closes the socket; in between, send() and receive()
 * move raw bytes, and splitAnswers() makes sense of what receive() gathered.
 */
#include "raw_connection.h"

#include <QDeadlineTimer>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace backend_tests {

RawConnection::RawConnection(quint16 port, int receiveBuffer) : _socket(::socket(AF_INET, SOCK_STREAM, 0))
{
    // Has to come before connect() to bear on the window first announced to the server.
    if (receiveBuffer > 0) {
        ::setsockopt(_socket, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    _connected = ::connect(_socket, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
}

RawConnection::~RawConnection() { ::close(_socket); }

bool RawConnection::send(const QByteArray &bytes) const
{
    // MSG_NOSIGNAL turns a write to a closed connection into false instead of a SIGPIPE that would
    // end the process; a partial write is false too.
    return ::send(_socket, bytes.constData(), static_cast<std::size_t>(bytes.size()), MSG_NOSIGNAL) == bytes.size();
}

QByteArray RawConnection::receive(int ms, qsizetype enough) const
{
    QByteArray received;
    QDeadlineTimer deadline(ms);
    // `enough` is a lower bound: one read can bring up to 4096 bytes.
    while (!deadline.hasExpired() && (enough <= 0 || received.size() < enough)) {
        pollfd descriptor{_socket, POLLIN, 0};
        if (::poll(&descriptor, 1, static_cast<int>(deadline.remainingTime())) <= 0) {
            break;
        }
        char buffer[4096];
        const ssize_t count = ::recv(_socket, buffer, sizeof buffer, 0);
        if (count <= 0) {
            break;
        }
        received.append(buffer, static_cast<int>(count));
    }
    return received;
}

bool RawConnection::closedWithin(int ms) const
{
    pollfd descriptor{_socket, POLLIN, 0};
    if (::poll(&descriptor, 1, ms) <= 0) {
        return false;
    }
    char byte;
    // A pending byte also wakes poll(), and is then consumed and answered with false, so read
    // everything out before asking.
    return ::recv(_socket, &byte, 1, MSG_DONTWAIT) <= 0;
}

QList<RawAnswer> splitAnswers(const QByteArray &received)
{
    QList<RawAnswer> answers;
    qsizetype pos = 0;
    while (received.indexOf("HTTP/1.1 ", pos) == pos) {
        const qsizetype headEnd = received.indexOf("\r\n\r\n", pos);
        if (headEnd < 0) {
            break;
        }
        RawAnswer answer;
        answer.head = received.mid(pos, headEnd - pos);
        // "HTTP/1.1 " is 9 characters long, so "HTTP/1.1 200 OK" gives 200.
        answer.status = answer.head.mid(9, 3).toInt();
        qsizetype length = 0;
        for (const QByteArray &line : answer.head.split('\n')) {
            if (line.toLower().startsWith("content-length:")) {
                // Trimming drops the \r that splitting at \n leaves behind.
                length = line.mid(15).trimmed().toLongLong();
            }
        }
        if (received.size() < headEnd + 4 + length) {
            break;
        }
        answer.body = received.mid(headEnd + 4, length);
        answers.append(answer);
        pos = headEnd + 4 + length;
    }
    return answers;
}

} // namespace backend_tests
