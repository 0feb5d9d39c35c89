#pragma once

#include "database.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace backend {

// The database as handlers see it: `pool->query(...)` and `*pool` give the calling thread's own connection, opened
// on first use, so that reads of different requests run side by side (WAL). Writes are serialised by one lock of the
// pool, which `Transaction` holds from BEGIN to COMMIT and which a writing statement outside a transaction takes for
// its own duration; reads never wait for it.
class ConnectionPool {
public:
    ConnectionPool();
    ~ConnectionPool();
    ConnectionPool(const ConnectionPool &) = delete;
    ConnectionPool &operator=(const ConnectionPool &) = delete;

    // (Re)opens the pool on a database file; connections opened before are closed. No other thread may be using a
    // connection of the pool meanwhile.
    void open(const std::string &path);
    // Closes every connection; using the pool afterwards fails until open() is called again.
    void close();

    Database &current();
    Database *operator->() { return &current(); }
    Database &operator*() { return current(); }

private:
    const std::uint64_t _id;
    std::atomic<std::uint64_t> _generation{0};
    std::mutex _mutex;
    std::string _path;
    std::map<std::thread::id, std::unique_ptr<Database>> _connections;
    FairWriteLock _writeLock;
};

} // namespace backend
