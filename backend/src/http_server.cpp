#include "http_server.h"

#include "http_connection.h"
#include "worker_lane.h"

#include <boost/asio/post.hpp>
#include <boost/asio/strand.hpp>

#include <algorithm>
#include <thread>
#include <vector>

namespace backend {

namespace net = boost::asio;

namespace {

// Parsing and writing are light; the handlers run on the worker lanes.
constexpr int kIoThreads = 2;
// After a failed accept (no descriptor left, say), the next one waits this long.
constexpr std::chrono::milliseconds kAcceptPause{50};

} // namespace

HttpServer::HttpServer(Limits limits, Routes routes)
    : _limits(limits), _routes(std::move(routes)), _slots(limits.maxConnections), _bodies(limits.bodies),
      _io(kIoThreads), _acceptor(net::make_strand(_io)), _acceptPause(_acceptor.get_executor())
{}

HttpServer::~HttpServer()
{
    stop();
    _bodies.stop();
    if (_quick) {
        _quick->stop();
    }
    if (_hashing) {
        _hashing->stop();
    }
}

int HttpServer::bind(int port)
{
    boost::system::error_code error;
    const net::ip::tcp::endpoint endpoint(net::ip::address_v4::loopback(), static_cast<unsigned short>(port));
    _acceptor.open(endpoint.protocol(), error);
    if (!error) {
        _acceptor.set_option(net::socket_base::reuse_address(true), error);
    }
    if (!error) {
        _acceptor.bind(endpoint, error);
    }
    if (!error) {
        _acceptor.listen(net::socket_base::max_listen_connections, error);
    }
    if (error) {
        _acceptor.close(error);
        return -1;
    }
    return _acceptor.local_endpoint(error).port();
}

bool HttpServer::serve()
{
    if (!_acceptor.is_open()) {
        return false;
    }
    const std::size_t hashingWorkers = _limits.hashingWorkers > 0
                                           ? _limits.hashingWorkers
                                           : std::max<std::size_t>(2, std::thread::hardware_concurrency() / 2);
    _quick = std::make_unique<WorkerLane>(_limits.quickWorkers, _limits.quickQueue, 0,
                                          WorkerLane::Share{_limits.quickPerClient, _limits.quickQueuePerClient});
    // Hashing takes whole processors for a while; at a lower priority it cannot slow everything else down.
    _hashing = std::make_unique<WorkerLane>(hashingWorkers, _limits.hashingQueue, 10);
    net::post(_acceptor.get_executor(), [this] { accept(); });
    std::vector<std::thread> threads;
    for (int i = 1; i < kIoThreads; ++i) {
        threads.emplace_back([this] { _io.run(); });
    }
    _io.run();
    for (std::thread &thread : threads) {
        thread.join();
    }
    // Workers finish what they run (the handlers' waits end when the server stops); nothing more is answered. The
    // connections that wait for room for a body go with their waits, now that no thread runs them.
    _bodies.stop();
    _quick->stop();
    _hashing->stop();
    boost::system::error_code ignored;
    _acceptor.close(ignored);
    return true;
}

void HttpServer::stop() { _io.stop(); }

bool HttpServer::run(Lane lane, const std::string &client, std::function<void()> job)
{
    return (lane == Lane::hashing ? *_hashing : *_quick).tryPost(client, std::move(job));
}

void HttpServer::accept()
{
    _acceptor.async_accept(net::make_strand(_io), [this](boost::system::error_code error, net::ip::tcp::socket socket) {
        if (error == net::error::operation_aborted || !_acceptor.is_open()) {
            return;
        }
        if (error) {
            _acceptPause.expires_after(kAcceptPause);
            _acceptPause.async_wait([this](boost::system::error_code waited) {
                if (!waited) {
                    accept();
                }
            });
            return;
        }
        const auto connection = std::make_shared<HttpConnection>(*this, std::move(socket));
        const std::uint64_t slot = _slots.take(connection->evicter());
        if (slot == 0) {
            connection->refuseBusy();
        } else {
            connection->start(slot);
        }
        accept();
    });
}

} // namespace backend
