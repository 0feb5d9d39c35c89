/*
 * Prepares the database and binds the port on the calling thread, then leaves only serve() to a
 * second thread, so client() has its port once the constructor returns.
 */
#include "served_backend.h"

#include "settings.h"

#include <filesystem>

#include <stdlib.h>

ServedBackend::ServedBackend(int passwordIterations)
{
    char folder[] = "/tmp/quenlar-bench-XXXXXX";
    _folder = ::mkdtemp(folder) ? folder : "";
    backend::Settings settings;
    settings.dataDir = _folder;
    settings.port = 0;
    // Zero or less keeps the count that Settings starts with.
    if (passwordIterations > 0) {
        settings.passwordIterations = passwordIterations;
    }
    backend::resolveSettings(settings);
    _context = std::make_unique<backend::BackendContext>(settings);
    _context->resetDatabase();
    _server = std::make_unique<backend::Server>(*_context);
    _port = _server->bind(0);
    // Both URLs need the bound port, and are set before the thread starts so that serve() doesn't
    // run alongside these writes.
    _context->baseUrl = "http://127.0.0.1:" + std::to_string(_port);
    _context->settings.siteUrl = _context->baseUrl + "/portal";
    _thread = std::thread([this] { _server->serve(); });
}

ServedBackend::~ServedBackend()
{
    _server->stop();
    _thread.join();
    // The server was built on *_context, so it goes first, after its thread has ended.
    _server.reset();
    _context.reset();
    std::error_code ignored;
    std::filesystem::remove_all(_folder, ignored);
}

std::unique_ptr<httplib::Client> ServedBackend::client(int seconds) const
{
    auto c = std::make_unique<httplib::Client>("127.0.0.1", _port);
    c->set_connection_timeout(5, 0);
    c->set_read_timeout(seconds, 0);
    c->set_write_timeout(seconds, 0);
    c->set_keep_alive(true);
    c->set_tcp_nodelay(true);
    return c;
}
