#include "raw_connection.h"

#include <QDeadlineTimer>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace backend_tests {

RawConnection::RawConnection(quint16 port) : _socket(::socket(AF_INET, SOCK_STREAM, 0))
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    _connected = ::connect(_socket, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
}

RawConnection::~RawConnection() { ::close(_socket); }

bool RawConnection::send(const QByteArray &bytes) const
{
    return ::send(_socket, bytes.constData(), static_cast<std::size_t>(bytes.size()), MSG_NOSIGNAL) == bytes.size();
}

QByteArray RawConnection::receive(int ms) const
{
    QByteArray received;
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) {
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
    return ::recv(_socket, &byte, 1, MSG_DONTWAIT) <= 0;
}

} // namespace backend_tests
