#pragma once

#include "context.h"
#include "server.h"

#include <httplib.h>

#include <memory>
#include <string>
#include <thread>

// A server in this process on a fresh database in a folder of its own, serving 127.0.0.1 on a free port until it
// is destroyed (the folder goes with it).
class ServedBackend {
public:
    explicit ServedBackend(int passwordIterations = 0);
    ~ServedBackend();
    ServedBackend(const ServedBackend &) = delete;
    ServedBackend &operator=(const ServedBackend &) = delete;

    int port() const { return _port; }
    backend::BackendContext &context() const { return *_context; }
    // A keep-alive client of the server that waits at most `seconds` for an answer.
    std::unique_ptr<httplib::Client> client(int seconds = 30) const;

private:
    std::string _folder;
    int _port = 0;
    std::unique_ptr<backend::BackendContext> _context;
    std::unique_ptr<backend::Server> _server;
    std::thread _thread;
};
