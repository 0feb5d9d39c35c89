#pragma once

#include "context.h"
#include "test_controls.h"

#include <atomic>
#include <condition_variable>
#include <memory>

namespace httplib {
struct Request;
struct Response;
} // namespace httplib

namespace backend {

class BoundedHttpServer;

// The HTTP front: binds 127.0.0.1, logs and scripts requests when test controls are on, checks keys and
// hands each path to its service. Requests are served side by side (see BackendContext for what that asks of a
// handler); reading a request and waiting between requests have time limits (BoundedHttpServer).
class Server {
public:
    explicit Server(BackendContext &context);
    ~Server();

    // Binds the port (0 picks a free one) and returns it, or -1.
    int bind(int port);
    // Serves until stop() is called.
    bool serve();
    void stop();

private:
    void dispatch(const httplib::Request &request, httplib::Response &response);
    HttpReply route(const httplib::Request &request);
    // Waits outside any lock; returns early when the server stops.
    void pause(std::int64_t milliseconds);

    BackendContext &_context;
    ControlState _controls;
    std::unique_ptr<BoundedHttpServer> _http;
    std::mutex _pauseMutex;
    std::condition_variable _pauseWake;
    std::atomic<bool> _stopping{false};
};

} // namespace backend
