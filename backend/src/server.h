#pragma once

#include "context.h"
#include "test_controls.h"

#include <atomic>
#include <condition_variable>
#include <memory>

namespace httplib {
class Server;
struct Request;
struct Response;
} // namespace httplib

namespace backend {

// The HTTP front: binds 127.0.0.1, logs and scripts requests when test controls are on, checks keys and
// hands each path to its service.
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
    // Waits without holding the lock; returns early when the server stops.
    void pause(std::int64_t milliseconds);

    BackendContext &_context;
    ControlState _controls;
    std::unique_ptr<httplib::Server> _http;
    std::mutex _pauseMutex;
    std::condition_variable _pauseWake;
    std::atomic<bool> _stopping{false};
};

} // namespace backend
