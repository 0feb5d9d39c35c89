#pragma once

#include "body_budget.h"
#include "connection_slots.h"
#include "http_reply.h"
#include "http_request.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace backend {

class WorkerLane;

// The HTTP/1.1 front of the server, on Boost.Beast over Asio: a few threads run every connection, each on a strand
// of its own, so a connection that idles or sends slowly costs no thread. Beast reads each request head first; the
// head's framing is checked and the route's body limit set before a byte of the body is read. A complete request is
// handed to a worker lane; requests that hash passwords have a lane of their own, so they cannot keep the workers
// from everything else, and each client (the owner a request is signed for) has a share of a lane's workers and
// queue. A body larger than a few kilobytes is read only once the body budget has room for it. Past every bound the
// answer is 503 with Retry-After: every slot held by a connection being served, a full lane queue or client share,
// no room for a body within the budget's wait, or a connection's slot taken by a newer one.
class HttpServer {
public:
    enum class Lane {
        quick,
        hashing
    };

    // Bounds on a request head; past them the request is refused with 414 or 431.
    struct HeadLimits {
        std::size_t target = 8192;
        std::size_t headerLine = 8192; // an access token must fit in one
        std::size_t headerCount = 100;
        std::size_t headerBytes = 32 * 1024; // the request line and all headers
    };

    struct Limits {
        std::chrono::milliseconds readTime{10000}; // from the first byte of a request to its last
        std::chrono::milliseconds idleTime{10000}; // between requests on one connection
        std::chrono::milliseconds writeTime{10000}; // for an answer to be taken by the client
        std::chrono::milliseconds writeStall{2000}; // for the client to take any of an answer's bytes
        std::size_t requestsPerConnection = 1000;
        std::size_t maxConnections = 1024;
        std::size_t quickWorkers = 48;
        std::size_t quickQueue = 1024;
        std::size_t quickPerClient = 8; // a client's running requests
        std::size_t quickQueuePerClient = 256;
        std::size_t hashingWorkers = 0; // 0: half the processors, at least 2
        std::size_t hashingQueue = 64;
        HeadLimits head;
        BodyBudget::Limits bodies;
    };

    struct Routes {
        std::function<HttpReply(const HttpRequest &)> handle;
        // The largest body the request's route accepts, decided from its method, path and headers.
        std::function<std::size_t(const HttpRequest &)> bodyLimit;
        std::function<Lane(const HttpRequest &)> lane;
        // Who the request is for, as far as sharing the workers goes (empty: nobody in particular).
        std::function<std::string(const HttpRequest &)> client;
        // Whether the request's body counts in the body budget (all do when unset).
        std::function<bool(const HttpRequest &)> bodyBudgeted;
    };

    HttpServer(Limits limits, Routes routes);
    ~HttpServer();
    HttpServer(const HttpServer &) = delete;
    HttpServer &operator=(const HttpServer &) = delete;

    // Binds 127.0.0.1:port (0: a free port); returns the port or -1.
    int bind(int port);
    // Serves until stop(); false when it could not start.
    bool serve();
    // From any thread.
    void stop();

    const Limits &limits() const { return _limits; }
    const Routes &routes() const { return _routes; }
    ConnectionSlots &connectionSlots() { return _slots; }
    BodyBudget &bodyBudget() { return _bodies; }
    // Runs `job` on the lane within the client's share; false when the queue or the share is full.
    bool run(Lane lane, const std::string &client, std::function<void()> job);

private:
    void accept();

    const Limits _limits;
    const Routes _routes;
    ConnectionSlots _slots;
    BodyBudget _bodies;
    std::unique_ptr<WorkerLane> _quick;
    std::unique_ptr<WorkerLane> _hashing;
    // Declared after the slots and the budget: connections still queued in it give their slots and claims back when it
    // goes.
    boost::asio::io_context _io;
    boost::asio::ip::tcp::acceptor _acceptor;
    boost::asio::steady_timer _acceptPause;
};

} // namespace backend
