#pragma once

#include <httplib.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstddef>

namespace backend {

// The server's side of one connection. Reading a request, its headers and its body, must end before the deadline
// that startRequest() sets, however slowly the bytes trickle in; each write must find room within the write time-out.
// A server that stops (its listening socket closed) ends a wait at once.
class DeadlineSocketStream : public httplib::Stream {
public:
    using Clock = std::chrono::steady_clock;

    DeadlineSocketStream(socket_t socket, const std::atomic<socket_t> &listener,
                         std::chrono::milliseconds writeTimeout);

    void startRequest(Clock::time_point readDeadline) { _readDeadline = readDeadline; }
    // Waits until the next request starts to arrive, at most until `until`; false when it did not or the server stops.
    bool waitForRequest(Clock::time_point until) const;

    bool is_readable() const override;
    bool is_writable() const override;
    ssize_t read(char *ptr, size_t size) override;
    ssize_t write(const char *ptr, size_t size) override;
    void get_remote_ip_and_port(std::string &ip, int &port) const override;
    void get_local_ip_and_port(std::string &ip, int &port) const override;
    socket_t socket() const override { return _socket; }

private:
    // Polls for `events` until `until` in short slices, so that a stopping server is noticed.
    bool waitFor(short events, Clock::time_point until) const;

    socket_t _socket;
    const std::atomic<socket_t> &_listener;
    std::chrono::milliseconds _writeTimeout;
    Clock::time_point _readDeadline;
    std::array<char, 4096> _buffer{};
    std::size_t _offset = 0;
    std::size_t _size = 0;
};

} // namespace backend
