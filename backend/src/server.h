#pragma once

#include "context.h"
#include "test_controls.h"

#include <atomic>
#include <condition_variable>
#include <memory>

namespace backend {

class HttpServer;
struct HttpRequest;

// The HTTP front: binds 127.0.0.1, logs and scripts requests when test controls are on, checks keys and
// hands each path to its service. Requests are served side by side (see BackendContext for what that asks of a
// handler); how connections are read and bounded is HttpServer's part, and the body each route accepts, the
// lane it runs on, whose share of the workers it takes and whether its body counts in the body budget are decided
// here.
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
    HttpReply dispatch(const HttpRequest &request);
    HttpReply route(const HttpRequest &request);
    // Waits outside any lock; returns early when the server stops.
    void pause(std::int64_t milliseconds);

    BackendContext &_context;
    ControlState _controls;
    std::unique_ptr<HttpServer> _http;
    std::mutex _pauseMutex;
    std::condition_variable _pauseWake;
    std::atomic<bool> _stopping{false};
};

} // namespace backend
