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
    _observer.reset();
    _path = path;
    ++_generation;
}

void ConnectionPool::close()
{
    std::lock_guard lock(_mutex);
    _connections.clear();
    _observer.reset();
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

std::uint64_t ConnectionPool::observe()
{
    std::lock_guard lock(_mutex);
    if (_path.empty()) {
        throw DbError(SQLITE_MISUSE, "the database is not open");
    }
    if (!_observer) {
        _observer = std::make_unique<Database>(_path);
        _observedVersion.reset();
    }
    // Each statement is a read transaction of its own; the data version changes whenever the file's content
    // changed since the connection's previous one.
    _observer->exec("SELECT 1 FROM sqlite_schema LIMIT 1");
    unsigned version = 0;
    if (sqlite3_file_control(_observer->handle(), "main", SQLITE_FCNTL_DATA_VERSION, &version) != SQLITE_OK
        || version != _observedVersion.value_or(version + 1)) {
        ++_states;
    }
    _observedVersion = version;
    return _states;
}

std::optional<std::uint64_t> ConnectionPool::beginRead(std::optional<ReadTransaction> &reading)
{
    Database &db = current();
    const bool outside = sqlite3_get_autocommit(db.handle()) != 0;
    // The reads' state lies between two looks that found no change, so it is the state both saw.
    const std::uint64_t before = observe();
    reading.emplace(db);
    if (observe() != before || !outside) {
        return std::nullopt;
    }
    return before;
}

} // namespace backend
