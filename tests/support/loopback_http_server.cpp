/*
 * Sends each routed request through dispatch, which records it and picks the handler for its path
 * under the mutex, then runs that handler without the lock. Handlers that wait do so in pause,
 * which watches the stop flag; that is what lets stop() join the server thread without sitting out
 * long waits. Such handlers hold a pointer to the server that made them, so they must not outlive
 * it.
 */
#include "support/loopback_http_server.h"

#include <httplib.h>

#include <QTcpServer>

#include <cctype>

namespace test_support {

LoopbackHttpServer::LoopbackHttpServer() : _server(std::make_unique<httplib::Server>())
{
    auto handler = [this](const httplib::Request &request, httplib::Response &response) {
        dispatch(request, response);
    };
    // The patterns match any path; the choice by exact path is made in dispatch, so on() can add
    // paths while the server runs.
    _server->Get(".*", handler);
    _server->Post(".*", handler);
    _server->Put(".*", handler);
    _server->Patch(".*", handler);
    _server->Delete(".*", handler);
    _server->Options(".*", handler);
    // An idle kept-alive connection occupies a worker thread, so a short timeout keeps it from
    // delaying shutdown.
    _server->set_keep_alive_timeout(1);
    // Binding before the thread starts makes the port known by the time the constructor returns.
    _port = _server->bind_to_any_port("127.0.0.1");
    _thread = std::thread([this] { _server->listen_after_bind(); });
    // stop() does nothing before the accept loop runs, so wait for it.
    while (!_server->is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

LoopbackHttpServer::~LoopbackHttpServer() { stop(); }

QUrl LoopbackHttpServer::url(const QString &path) const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(_port).arg(path));
}

void LoopbackHttpServer::on(const std::string &path, Handler handler)
{
    std::lock_guard lock(_mutex);
    // A second handler for the same path replaces the first; a request already dispatched goes on
    // with its own copy.
    _handlers[path] = std::move(handler);
}

std::vector<LoopbackHttpServer::ReceivedRequest> LoopbackHttpServer::requests() const
{
    std::lock_guard lock(_mutex);
    return _requests;
}

std::vector<LoopbackHttpServer::ReceivedRequest> LoopbackHttpServer::requestsTo(const std::string &path) const
{
    std::vector<ReceivedRequest> found;
    // requests() returns a copy, so moving elements out of it leaves the recorded list intact.
    for (auto &request : requests()) {
        if (request.path == path)
            found.push_back(std::move(request));
    }
    return found;
}

void LoopbackHttpServer::stop()
{
    // Only the first call does the work, so an explicit stop followed by the destructor is fine.
    // The flag is set before the server is stopped and joined, because waiting handlers leave
    // pause only once they see it.
    if (_stopping.exchange(true))
        return;
    _server->stop();
    if (_thread.joinable())
        _thread.join();
}

bool LoopbackHttpServer::pause(std::chrono::milliseconds duration) const
{
    const auto end = std::chrono::steady_clock::now() + duration;
    while (std::chrono::steady_clock::now() < end) {
        if (_stopping.load())
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Looks once more, since the stop may have begun during the last sleep.
    return !_stopping.load();
}

void LoopbackHttpServer::dispatch(const httplib::Request &request, httplib::Response &response)
{
    Handler handler;
    {
        // The lock ends with this block. Held during the handler, it would let one hanging request
        // block requests(), on() and the other requests.
        std::lock_guard lock(_mutex);
        ReceivedRequest received{request.method, request.path, {}, request.body, std::chrono::steady_clock::now()};
        for (const auto &[name, value] : request.headers) {
            std::string lower = name;
            for (auto &c : lower)
                c = char(std::tolower(static_cast<unsigned char>(c)));
            // When a header is repeated, the last value wins.
            received.headers[lower] = value;
        }
        _requests.push_back(std::move(received));
        if (auto it = _handlers.find(request.path); it != _handlers.end())
            handler = it->second;
    }
    if (handler) {
        handler(request, response);
    } else {
        response.status = 404;
        response.set_content("not found", "text/plain");
    }
}

LoopbackHttpServer::Handler LoopbackHttpServer::respond(int status, std::string body, std::string contentType)
{
    return [status, body = std::move(body), contentType = std::move(contentType)](const httplib::Request &,
                                                                                  httplib::Response &response) {
        response.status = status;
        if (contentType.empty()) {
            // set_content would add a Content-Type; a raw body keeps the response without one.
            response.body = body;
        } else {
            response.set_content(body, contentType.c_str());
        }
    };
}

LoopbackHttpServer::Handler LoopbackHttpServer::hang() const
{
    return [this](const httplib::Request &, httplib::Response &response) {
        pause(std::chrono::seconds(60));
        response.status = 200;
        response.set_content("late", "text/plain");
    };
}

LoopbackHttpServer::Handler LoopbackHttpServer::slowBody(int chunks, std::size_t chunkSize,
                                                         std::chrono::milliseconds interval, std::string contentType,
                                                         std::shared_ptr<BodyProgress> progress) const
{
    return [this, chunks, chunkSize, interval, contentType, progress](const httplib::Request &,
                                                                      httplib::Response &response) {
        response.status = 200;
        // The provider is called again after this handler has returned, so the count lives on the
        // heap. Each request gets a new one and starts from zero.
        auto sent = std::make_shared<int>(0);
        if (progress) {
            progress->sent = 0;
            progress->ended = false;
        }
        response.set_chunked_content_provider(
            contentType,
            [this, chunks, chunkSize, interval, sent, progress](size_t, httplib::DataSink &sink) {
                // The first chunk goes out without a wait. With 3 chunks, 10 ms apart, the fourth
                // call waits once more and then ends the body, about 30 ms after the start.
                // Returning false breaks the transfer off when the server is stopping.
                if (*sent > 0 && !pause(interval))
                    return false;
                if (*sent >= chunks) {
                    sink.done();
                    return true;
                }
                const std::string chunk(chunkSize, 'x');
                ++*sent;
                if (progress)
                    progress->sent = *sent;
                return sink.write(chunk.data(), chunk.size());
            },
            [progress](bool) {
                // Runs for a completed body and for one given up, so a test can wait for either
                // end.
                if (progress)
                    progress->ended = true;
            });
    };
}

LoopbackHttpServer::Handler LoopbackHttpServer::redirect(int status, std::string location)
{
    return [status, location = std::move(location)](const httplib::Request &, httplib::Response &response) {
        response.status = status;
        response.set_header("Location", location);
        response.set_content("moved", "text/plain");
    };
}

int closedLoopbackPort()
{
    QTcpServer server;
    // Port 0 lets the system choose a free port; closing the listener leaves that number with
    // nobody accepting on it.
    server.listen(QHostAddress::LocalHost, 0);
    const int port = server.serverPort();
    server.close();
    return port;
}

} // namespace test_support
