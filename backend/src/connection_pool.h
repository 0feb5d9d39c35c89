#pragma once

#include "database.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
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
    // Begins reads on the calling thread's connection that see one state of the database, held by `reading`, and
    // gives a number for that state: reads given the same number saw the same state, on whichever connection.
    // Nothing when that cannot be told (the connection is inside a transaction, which may have written, or the
    // database changed meanwhile).
    std::optional<std::uint64_t> beginRead(std::optional<ReadTransaction> &reading);
    // How many writers wait for the write lock.
    int writersWaiting() const { return _writeLock.waiting(); }
    Database *operator->() { return &current(); }
    Database &operator*() { return current(); }

private:
    const std::uint64_t _id;
    std::atomic<std::uint64_t> _generation{0};
    std::mutex _mutex;
    std::string _path;
    std::map<std::thread::id, std::unique_ptr<Database>> _connections;
    FairWriteLock _writeLock;
    // A connection that only looks whether the database changed since it last looked (by any connection or
    // process), and the count of the changes it saw; under _mutex.
    std::uint64_t observe();
    std::unique_ptr<Database> _observer;
    std::optional<unsigned> _observedVersion;
    std::uint64_t _states = 0;
};

} // namespace backend
