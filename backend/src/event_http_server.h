#pragma once

#include "http_reply.h"
#include "http_request.h"
#include "http_request_parser.h"

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace backend {

class WorkerLane;

// The HTTP/1.1 front of the server. One thread waits on every connection at once (epoll): it accepts, reads and
// parses requests and writes answers, so a connection that idles or sends slowly costs no thread. A complete
// request is handed to a worker lane; requests that hash passwords have a lane of their own, so they cannot keep
// the workers from everything else. Past every bound the answer is 503 at once: too many connections (after the
// longest-idle one was let go), or a full lane queue.
class EventHttpServer {
public:
    enum class Lane {
        quick,
        hashing
    };

    struct Limits {
        std::chrono::milliseconds readTime{10000}; // from the first byte of a request to its last
        std::chrono::milliseconds idleTime{10000}; // between requests on one connection
        std::chrono::milliseconds writeTime{10000}; // for an answer to be taken by the client
        std::size_t requestsPerConnection = 1000;
        std::size_t maxConnections = 1024;
        std::size_t quickWorkers = 48;
        std::size_t quickQueue = 1024;
        std::size_t hashingWorkers = 0; // 0: half the processors, at least 2
        std::size_t hashingQueue = 64;
        HttpRequestParser::Limits parsing;
    };

    struct Routes {
        std::function<HttpReply(const HttpRequest &)> handle;
        // The largest body the request's route accepts, decided from its method, path and headers.
        std::function<std::size_t(const HttpRequest &)> bodyLimit;
        std::function<Lane(const HttpRequest &)> lane;
    };

    EventHttpServer(Limits limits, Routes routes);
    ~EventHttpServer();
    EventHttpServer(const EventHttpServer &) = delete;
    EventHttpServer &operator=(const EventHttpServer &) = delete;

    // Binds 127.0.0.1:port (0: a free port); returns the port or -1.
    int bind(int port);
    // Serves until stop(); false when it could not start.
    bool serve();
    // From any thread.
    void stop();

private:
    struct Connection;
    struct Completion {
        std::uint64_t id;
        std::string bytes;
        bool close;
    };

    void acceptConnections();
    void readFrom(Connection &connection);
    void parseAndDispatch(Connection &connection);
    void dispatch(Connection &connection, HttpRequest request);
    void deliverCompletions();
    void startWriting(Connection &connection, std::string bytes, bool close);
    void writeTo(Connection &connection);
    void finishedWriting(Connection &connection);
    void refuse(Connection &connection, int status);
    void linger(Connection &connection);
    void closeConnection(std::uint64_t id);
    void watch(Connection &connection, std::uint32_t events);
    void checkDeadlines();
    bool makeRoom();

    Limits _limits;
    Routes _routes;
    int _listener = -1;
    int _epoll = -1;
    int _wakeup = -1;
    std::atomic<bool> _stopping{false};
    std::uint64_t _nextId = 1;
    std::map<std::uint64_t, std::unique_ptr<Connection>> _connections;
    std::map<int, std::uint64_t> _byDescriptor;
    std::unique_ptr<WorkerLane> _quick;
    std::unique_ptr<WorkerLane> _hashing;
    std::mutex _completionMutex;
    std::vector<Completion> _completions;
};

// The answer's bytes on the wire: status line, headers and body. A single byte range of a GET is answered with
// 206, several ranges with 416; HEAD answers carry no body.
std::string serializeReply(const HttpRequest &request, HttpReply reply, bool keepAlive);

} // namespace backend
