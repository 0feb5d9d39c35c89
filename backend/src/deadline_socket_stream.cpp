/*
 * Waits for a connection's socket in a poll loop that gives up at a time limit or once the
 * listening socket is marked invalid. Reads are served from a 4096-byte buffer, refilled only when
 * used up, so the waits for input look at the buffer first. The read deadline spans a request,
 * while each write starts its own time-out.
 */
#include "deadline_socket_stream.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace backend {

namespace {

constexpr std::chrono::milliseconds kPollSlice{100};

void addressOf(const sockaddr_storage &address, std::string &ip, int &port)
{
    char text[INET6_ADDRSTRLEN] = {};
    if (address.ss_family == AF_INET) {
        const auto &v4 = reinterpret_cast<const sockaddr_in &>(address);
        inet_ntop(AF_INET, &v4.sin_addr, text, sizeof text);
        port = ntohs(v4.sin_port);
    } else if (address.ss_family == AF_INET6) {
        const auto &v6 = reinterpret_cast<const sockaddr_in6 &>(address);
        inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof text);
        port = ntohs(v6.sin6_port);
    }
    ip = text;
}

} // namespace

// The deadline starts out already reached, so reads that need the socket fail until startRequest()
// moves it ahead.
DeadlineSocketStream::DeadlineSocketStream(socket_t socket, const std::atomic<socket_t> &listener,
                                           std::chrono::milliseconds writeTimeout)
    : _socket(socket), _listener(listener), _writeTimeout(writeTimeout), _readDeadline(Clock::now())
{}

bool DeadlineSocketStream::waitFor(short events, Clock::time_point until) const
{
    for (;;) {
        if (_listener == INVALID_SOCKET) {
            return false;
        }
        // Rounded down, so less than a millisecond left counts as expired. With 250 ms left and no
        // event, the polls last about 100, 100 and 50 ms.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
        if (left.count() <= 0) {
            return false;
        }
        pollfd descriptor{_socket, events, 0};
        const int ready = ::poll(&descriptor, 1, static_cast<int>(std::min(left, kPollSlice).count()));
        // A hang-up or socket error also ends the wait as true; the recv or send that follows
        // reports it.
        if (ready > 0) {
            return true;
        }
        if (ready < 0 && errno != EINTR) {
            return false;
        }
    }
}

bool DeadlineSocketStream::waitForRequest(Clock::time_point until) const
{
    return _offset < _size || waitFor(POLLIN, until);
}

bool DeadlineSocketStream::is_readable() const { return _offset < _size || waitFor(POLLIN, _readDeadline); }

bool DeadlineSocketStream::is_writable() const { return waitFor(POLLOUT, Clock::now() + _writeTimeout); }

ssize_t DeadlineSocketStream::read(char *ptr, size_t size)
{
    if (_offset >= _size) {
        if (!waitFor(POLLIN, _readDeadline)) {
            return -1;
        }
        ssize_t received;
        do {
            received = ::recv(_socket, _buffer.data(), _buffer.size(), 0);
        } while (received < 0 && errno == EINTR);
        // Zero means the peer closed its side. The buffer still counts as empty, since _offset and
        // _size are untouched.
        if (received <= 0) {
            return received;
        }
        _offset = 0;
        _size = static_cast<std::size_t>(received);
    }
    // May give less than asked: with 300 bytes buffered and 1000 wanted, it returns 300 without
    // waiting for more.
    const std::size_t count = std::min(size, _size - _offset);
    std::memcpy(ptr, _buffer.data() + _offset, count);
    _offset += count;
    return static_cast<ssize_t>(count);
}

ssize_t DeadlineSocketStream::write(const char *ptr, size_t size)
{
    if (!is_writable()) {
        return -1;
    }
    ssize_t sent;
    do {
        // MSG_NOSIGNAL makes a write to a closed connection fail with an error instead of raising
        // SIGPIPE, which by default ends the process.
        sent = ::send(_socket, ptr, size, MSG_NOSIGNAL);
    } while (sent < 0 && errno == EINTR);
    return sent;
}

void DeadlineSocketStream::get_remote_ip_and_port(std::string &ip, int &port) const
{
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (::getpeername(_socket, reinterpret_cast<sockaddr *>(&address), &length) == 0) {
        addressOf(address, ip, port);
    }
}

void DeadlineSocketStream::get_local_ip_and_port(std::string &ip, int &port) const
{
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (::getsockname(_socket, reinterpret_cast<sockaddr *>(&address), &length) == 0) {
        addressOf(address, ip, port);
    }
}

} // namespace backend
