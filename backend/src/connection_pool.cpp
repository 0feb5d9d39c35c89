#include "connection_pool.h"

#include <sqlite3.h>

namespace backend {

namespace {

std::atomic<std::uint64_t> nextPoolId{1};

// The connection a thread used last, valid while its pool and the pool's generation are unchanged.
struct CachedConnection {
    std::uint64_t pool = 0;
    std::uint64_t generation = 0;
    Database *database = nullptr;
};

thread_local CachedConnection cachedConnection;

} // namespace

ConnectionPool::ConnectionPool() : _id(nextPoolId++) {}

ConnectionPool::~ConnectionPool() { close(); }

void ConnectionPool::open(const std::string &path)
{
    std::lock_guard lock(_mutex);
    _connections.clear();
    _path = path;
    ++_generation;
}

void ConnectionPool::close()
{
    std::lock_guard lock(_mutex);
    _connections.clear();
    _path.clear();
    ++_generation;
}

Database &ConnectionPool::current()
{
    const std::uint64_t generation = _generation.load();
    CachedConnection &cached = cachedConnection;
    if (cached.pool == _id && cached.generation == generation && cached.database) {
        return *cached.database;
    }
    std::lock_guard lock(_mutex);
    if (_path.empty()) {
        throw DbError(SQLITE_MISUSE, "the database is not open");
    }
    std::unique_ptr<Database> &slot = _connections[std::this_thread::get_id()];
    if (!slot) {
        slot = std::make_unique<Database>(_path, &_writeLock);
    }
    cached = {_id, _generation.load(), slot.get()};
    return *slot;
}

} // namespace backend
