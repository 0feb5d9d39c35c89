#pragma once

#include <httplib.h>

#include <chrono>
#include <cstddef>

namespace backend {

// The HTTP library's server with limits on time: a connection may wait idle for its next request only so long, and
// the headers and body of one request must have arrived within the read time however slowly they are sent, so a
// client that dribbles bytes cannot keep a connection thread for itself. Connection threads grow on demand
// (ElasticTaskQueue) up to `maxThreads`.
class BoundedHttpServer : public httplib::Server {
public:
    struct Limits {
        std::chrono::milliseconds readTime{10000}; // for the headers and body of one request
        std::chrono::milliseconds idleTime{10000}; // between requests on one connection
        std::chrono::milliseconds writeTime{10000}; // for each write to find room
        std::size_t requestsPerConnection = 1000;
        std::size_t minThreads = 32;
        std::size_t maxThreads = 256;
    };

    explicit BoundedHttpServer(Limits limits);

    // After binding: lets connections that arrive together queue up instead of being refused and retried a second
    // later (the library listens with a backlog of 5).
    void widenListenBacklog();

private:
    bool process_and_close_socket(socket_t sock) override;

    Limits _limits;
};

} // namespace backend
