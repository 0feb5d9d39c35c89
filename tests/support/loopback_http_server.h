#pragma once

#include <QUrl>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
struct Request;
struct Response;
} // namespace httplib

namespace test_support {

// A small HTTP server on 127.0.0.1 (a port of its own) for transport tests. It runs on its own thread; handlers
// run on the server's threads, so they must only touch what the server gives them. Paths without a handler
// answer 404. Handlers that wait (hangs, slow bodies) end early when the server stops.
class LoopbackHttpServer {
public:
    using Handler = std::function<void(const httplib::Request &, httplib::Response &)>;

    struct ReceivedRequest {
        std::string method;
        std::string path;
        std::map<std::string, std::string> headers; // names in lower case
        std::string body;
        std::chrono::steady_clock::time_point at;
    };

    LoopbackHttpServer();
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer &) = delete;
    LoopbackHttpServer &operator=(const LoopbackHttpServer &) = delete;

    int port() const { return _port; }
    QUrl url(const QString &path) const;

    // Any method on this exact path.
    void on(const std::string &path, Handler handler);
    std::vector<ReceivedRequest> requests() const;
    std::vector<ReceivedRequest> requestsTo(const std::string &path) const;
    // Stops accepting, ends waiting handlers and joins the thread; the destructor calls it.
    void stop();
    bool isStopping() const { return _stopping.load(); }
    // Sleeps in small steps; returns false when the server began to stop meanwhile.
    bool pause(std::chrono::milliseconds duration) const;

    // Ready-made handlers.
    static Handler respond(int status, std::string body, std::string contentType = "text/plain");
    // Answers only when the server stops (a request that never gets a head).
    Handler hang() const;
    // How far a slow body got: the chunks written, and whether it ended (sent in full, or given up when the client
    // went away or the server stopped).
    struct BodyProgress {
        std::atomic<int> sent{0};
        std::atomic<bool> ended{false};
    };
    // Sends the head at once, then `chunks` chunks of `chunkSize` bytes, `interval` apart (chunked encoding);
    // `progress`, when given, follows the latest request.
    Handler slowBody(int chunks, std::size_t chunkSize, std::chrono::milliseconds interval,
                     std::string contentType = "application/octet-stream",
                     std::shared_ptr<BodyProgress> progress = nullptr) const;
    static Handler redirect(int status, std::string location);

private:
    void dispatch(const httplib::Request &request, httplib::Response &response);

    std::unique_ptr<httplib::Server> _server;
    std::thread _thread;
    int _port = 0;
    std::atomic<bool> _stopping{false};
    mutable std::mutex _mutex;
    std::map<std::string, Handler> _handlers;
    std::vector<ReceivedRequest> _requests;
};

// A loopback port on which nothing listens (connections to it are refused).
int closedLoopbackPort();

} // namespace test_support
