#include "database.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <unistd.h>

namespace backend {

namespace {

// How long a statement waits for a lock another connection or process holds.
constexpr int kBusyTimeoutMs = 5000;

} // namespace

bool DbError::isUniqueViolation() const
{
    // A trigger refuses the id of a deleted restaurant whose rows are still being purged as taken.
    return _code == SQLITE_CONSTRAINT_UNIQUE || _code == SQLITE_CONSTRAINT_PRIMARYKEY
           || (_code == SQLITE_CONSTRAINT_TRIGGER && std::string_view(what()).starts_with("UNIQUE constraint failed"));
}

bool DbError::isForeignKeyViolation() const { return _code == SQLITE_CONSTRAINT_FOREIGNKEY; }

bool DbError::isNotNullViolation() const { return _code == SQLITE_CONSTRAINT_NOTNULL; }

bool DbError::isInterrupt() const { return _code == SQLITE_INTERRUPT; }

Statement::Statement(sqlite3 *db, const std::string &sql) : _db(db)
{
    if (sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &_stmt, nullptr) != SQLITE_OK) {
        throw DbError(sqlite3_extended_errcode(db), std::string(sqlite3_errmsg(db)) + " in: " + sql);
    }
}

Statement::~Statement() { sqlite3_finalize(_stmt); }

void Statement::bind(int index, const SqlValue &value)
{
    int rc = SQLITE_OK;
    if (std::holds_alternative<std::nullptr_t>(value)) {
        rc = sqlite3_bind_null(_stmt, index);
    } else if (const auto *i = std::get_if<std::int64_t>(&value)) {
        rc = sqlite3_bind_int64(_stmt, index, *i);
    } else if (const auto *d = std::get_if<double>(&value)) {
        rc = sqlite3_bind_double(_stmt, index, *d);
    } else {
        const auto &s = std::get<std::string>(value);
        rc = sqlite3_bind_text(_stmt, index, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
    }
    if (rc != SQLITE_OK) {
        throw DbError(rc, sqlite3_errmsg(_db));
    }
}

void Statement::bindAll(const std::vector<SqlValue> &values)
{
    for (std::size_t i = 0; i < values.size(); ++i) {
        bind(static_cast<int>(i + 1), values[i]);
    }
}

bool Statement::step()
{
    const int rc = sqlite3_step(_stmt);
    if (rc == SQLITE_ROW) {
        return true;
    }
    if (rc == SQLITE_DONE) {
        return false;
    }
    throw DbError(sqlite3_extended_errcode(_db), sqlite3_errmsg(_db));
}

void Statement::reset() { sqlite3_reset(_stmt); }

int Statement::columnCount() const { return sqlite3_column_count(_stmt); }

std::string Statement::columnName(int index) const { return sqlite3_column_name(_stmt, index); }

SqlValue Statement::column(int index) const
{
    switch (sqlite3_column_type(_stmt, index)) {
    case SQLITE_INTEGER:
        return static_cast<std::int64_t>(sqlite3_column_int64(_stmt, index));
    case SQLITE_FLOAT:
        return sqlite3_column_double(_stmt, index);
    case SQLITE_NULL:
        return nullptr;
    default:
        return columnText(index);
    }
}

SqlType Statement::columnType(int index) const
{
    switch (sqlite3_column_type(_stmt, index)) {
    case SQLITE_INTEGER:
        return SqlType::integer;
    case SQLITE_FLOAT:
        return SqlType::real;
    case SQLITE_NULL:
        return SqlType::null;
    default:
        return SqlType::text;
    }
}

std::int64_t Statement::columnInt(int index) const { return sqlite3_column_int64(_stmt, index); }

std::string Statement::columnText(int index) const { return std::string(columnView(index)); }

std::string_view Statement::columnView(int index) const
{
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(_stmt, index));
    return text ? std::string_view(text, static_cast<std::size_t>(sqlite3_column_bytes(_stmt, index)))
                : std::string_view();
}

bool Statement::columnIsNull(int index) const { return sqlite3_column_type(_stmt, index) == SQLITE_NULL; }

bool Statement::isReadOnly() const { return sqlite3_stmt_readonly(_stmt) != 0; }

Database::Database(const std::string &path, FairWriteLock *writeLock) : _writeLock(writeLock)
{
    // SQLite creates files with the process's default mode; create it private first (its -wal and -shm files take
    // the database file's mode). Only a file that did not exist is made and closed here: closing any descriptor of a
    // file drops every lock this process holds on it, the locks of the connections already open included (an
    // outside reader would then find the file unused and remove its write-ahead log). A file made here is new, so
    // no connection holds a lock on it; when the file exists, the open fails and there is nothing to close.
    if (const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600); fd >= 0) {
        ::close(fd);
    }
    if (sqlite3_open_v2(path.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr)
        != SQLITE_OK) {
        const std::string message = _db ? sqlite3_errmsg(_db) : "out of memory";
        sqlite3_close(_db);
        _db = nullptr;
        throw DbError(SQLITE_CANTOPEN, "cannot open " + path + ": " + message);
    }
    sqlite3_extended_result_codes(_db, 1);
    sqlite3_busy_timeout(_db, kBusyTimeoutMs);
    exec("PRAGMA journal_mode=WAL");
    // A log that starts over after a checkpoint keeps at most this much of its file.
    exec("PRAGMA journal_size_limit=16777216");
    exec("PRAGMA foreign_keys=ON");
    exec("PRAGMA synchronous=NORMAL");
    // Reads map the file instead of copying every page they visit into the connection's small page cache.
    exec("PRAGMA mmap_size=1073741824");
}

Database::~Database() { sqlite3_close(_db); }

void Database::exec(const std::string &sql)
{
    char *error = nullptr;
    if (sqlite3_exec(_db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        throw DbError(sqlite3_extended_errcode(_db), message);
    }
}

void Database::truncateLog()
{
    // Between writers (the log's last pages are copied back while other writers wait, a few milliseconds after a
    // passive checkpoint), and only when no reader still reads from the log: without waiting for one (the log is cut
    // back after a later write then, or to journal_size_limit when it starts over).
    std::unique_lock<FairWriteLock> writing =
        _writeLock ? std::unique_lock<FairWriteLock>(*_writeLock) : std::unique_lock<FairWriteLock>();
    sqlite3_busy_timeout(_db, 0);
    sqlite3_wal_checkpoint_v2(_db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    sqlite3_busy_timeout(_db, kBusyTimeoutMs);
}

std::int64_t Database::lastInsertRowid() const { return sqlite3_last_insert_rowid(_db); }

std::unique_lock<FairWriteLock> Database::lockForWrite(const Statement &statement) const
{
    if (_writeLock && sqlite3_get_autocommit(_db) && !statement.isReadOnly()) {
        return std::unique_lock(*_writeLock);
    }
    return {};
}

std::vector<std::vector<SqlValue>> Database::query(const std::string &sql, const std::vector<SqlValue> &values)
{
    Statement statement(_db, sql);
    statement.bindAll(values);
    const auto writing = lockForWrite(statement);
    std::vector<std::vector<SqlValue>> rows;
    while (statement.step()) {
        std::vector<SqlValue> row;
        row.reserve(static_cast<std::size_t>(statement.columnCount()));
        for (int i = 0; i < statement.columnCount(); ++i) {
            row.push_back(statement.column(i));
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

int Database::run(const std::string &sql, const std::vector<SqlValue> &values)
{
    Statement statement(_db, sql);
    statement.bindAll(values);
    const auto writing = lockForWrite(statement);
    while (statement.step()) {}
    return sqlite3_changes(_db);
}

ReadTransaction::ReadTransaction(Database &db) : _db(db)
{
    _db.exec("SAVEPOINT reading");
    // A transaction takes its state at its first read.
    _db.exec("SELECT 1 FROM sqlite_schema LIMIT 1");
}

ReadTransaction::~ReadTransaction()
{
    try {
        _db.exec("RELEASE reading");
    } catch (...) {}
}

namespace {

thread_local std::function<void()> holdBeforeCommit;

// The pages in the write-ahead log after the last commit on this thread's connection.
thread_local int walPages = 0;

// As many pages as SQLite's own automatic checkpoint lets the log grow to.
constexpr int kCheckpointPages = 1000;

int noteWalPages(void *, sqlite3 *, const char *, int pages)
{
    walPages = pages;
    return SQLITE_OK;
}

} // namespace

Transaction::Transaction(Database &db, ForeignKeys foreignKeys)
    : _db(db), _writeLock(db.writeLock() ? std::unique_lock(*db.writeLock()) : std::unique_lock<FairWriteLock>()),
      _foreignKeys(foreignKeys)
{
    // The setting is taken at BEGIN; inside a transaction it would not change.
    if (_foreignKeys == ForeignKeys::off) {
        _db.exec("PRAGMA foreign_keys=OFF");
    }
    // The log is copied back into the database after the write lock is let go (see end()), not by the commit.
    sqlite3_wal_hook(_db.handle(), noteWalPages, nullptr);
    try {
        _db.exec("PRAGMA cache_size=-" + std::to_string(kWriteCacheKiB));
        _db.exec("BEGIN IMMEDIATE");
    } catch (...) {
        end(nullptr);
        throw;
    }
}

Transaction::~Transaction()
{
    if (!_done) {
        try {
            end("ROLLBACK");
        } catch (...) {}
    }
}

void Transaction::commit()
{
    if (holdBeforeCommit) {
        const std::function<void()> hold = std::move(holdBeforeCommit);
        holdBeforeCommit = nullptr;
        hold();
    }
    end("COMMIT");
}

void Transaction::holdBeforeNextCommit(std::function<void()> hold) { holdBeforeCommit = std::move(hold); }

void Transaction::end(const char *sql)
{
    if (sql) {
        _db.exec(sql);
    }
    _done = true;
    _db.exec("PRAGMA cache_size=-2000"); // SQLite's default
    sqlite3_db_release_memory(_db.handle());
    if (_foreignKeys == ForeignKeys::off) {
        _db.exec("PRAGMA foreign_keys=ON");
    }
    // Other writers go on while the log is copied back (a passive checkpoint does not stop them). A log file never
    // shrinks by itself: once copied, it is cut back, so that a large write does not keep its size on disk.
    if (walPages >= kCheckpointPages) {
        walPages = 0;
        if (_writeLock.owns_lock()) {
            _writeLock.unlock();
        }
        sqlite3_wal_checkpoint_v2(_db.handle(), nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        _db.truncateLog();
    }
}

} // namespace backend
