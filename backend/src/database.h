#pragma once

#include "fair_write_lock.h"

#include <cstdint>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace backend {

// One value bound to or read from a statement.
using SqlValue = std::variant<std::nullptr_t, std::int64_t, double, std::string>;

// A failed statement. `code` is SQLite's extended result code.
class DbError : public std::runtime_error {
public:
    DbError(int code, const std::string &message) : std::runtime_error(message), _code(code) {}
    int code() const { return _code; }
    bool isUniqueViolation() const;
    bool isForeignKeyViolation() const;
    bool isNotNullViolation() const;
    // The statement was stopped before it ended (see StatementDeadline).
    bool isInterrupt() const;

private:
    int _code;
};

// How a statement's column holds its current value (a blob reads as text).
enum class SqlType {
    null,
    integer,
    real,
    text
};

class Statement {
public:
    Statement(sqlite3 *db, const std::string &sql);
    ~Statement();
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    void bind(int index, const SqlValue &value);
    void bindAll(const std::vector<SqlValue> &values);
    // True while a row is available.
    bool step();
    // Back to before the first row, the bound values kept.
    void reset();
    int columnCount() const;
    std::string columnName(int index) const;
    SqlValue column(int index) const;
    SqlType columnType(int index) const;
    std::int64_t columnInt(int index) const;
    std::string columnText(int index) const;
    // The column's text, valid until the next step, reset or read of the column in another form.
    std::string_view columnView(int index) const;
    bool columnIsNull(int index) const;
    // True when the statement cannot change the database.
    bool isReadOnly() const;

private:
    sqlite3 *_db;
    sqlite3_stmt *_stmt = nullptr;
};

// One SQLite connection (WAL, foreign keys on), used by one thread at a time. Connections on the same file share
// `writeLock` (see ConnectionPool): a transaction holds it throughout, a writing statement outside one for itself.
// A new database file is created readable by its owner only.
class Database {
public:
    explicit Database(const std::string &path, FairWriteLock *writeLock = nullptr);
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    void exec(const std::string &sql);
    // Runs a statement with bound values and returns every row.
    std::vector<std::vector<SqlValue>> query(const std::string &sql, const std::vector<SqlValue> &values = {});
    // Runs a statement with bound values and returns the number of changed rows.
    int run(const std::string &sql, const std::vector<SqlValue> &values = {});
    // Copies the write-ahead log back into the database and cuts its file to nothing, when no reader reads from it.
    void truncateLog();
    // The row id of the last row this connection inserted.
    std::int64_t lastInsertRowid() const;
    sqlite3 *handle() const { return _db; }
    FairWriteLock *writeLock() const { return _writeLock; }

private:
    // Holds the write lock while a statement that writes runs outside a transaction.
    std::unique_lock<FairWriteLock> lockForWrite(const Statement &statement) const;

    sqlite3 *_db = nullptr;
    FairWriteLock *_writeLock = nullptr;
};

// Reads that see one state of the database, inside a transaction or outside one (a savepoint), until destroyed. The
// state is taken when it begins.
class ReadTransaction {
public:
    explicit ReadTransaction(Database &db);
    ~ReadTransaction();
    ReadTransaction(const ReadTransaction &) = delete;
    ReadTransaction &operator=(const ReadTransaction &) = delete;

private:
    Database &_db;
};

// BEGIN IMMEDIATE under the connection's write lock; rolls back unless committed. A request's writes are one
// transaction from its first write to its answer: all of it is kept or none, and no other writer comes in between.
class Transaction {
public:
    // Pages a transaction keeps in memory: a large write (the largest body, a purge step) keeps the pages it changes
    // instead of writing them out and reading them back while it runs. Given back at its end.
    static constexpr int kWriteCacheKiB = 64 * 1024;

    // Whether the database acts on foreign keys (cascades, checks) while the transaction runs. A deletion that leaves
    // rows for RestaurantPurge turns them off and does by hand what they would do.
    enum class ForeignKeys {
        on,
        off
    };

    explicit Transaction(Database &db, ForeignKeys foreignKeys = ForeignKeys::on);
    ~Transaction();
    void commit();

    // Runs `hold` once, on the calling thread, just before its next transaction commits (the writes done, the write
    // lock held): the test controls keep a write in flight there. Empty: no hold.
    static void holdBeforeNextCommit(std::function<void()> hold);

private:
    // Runs COMMIT or ROLLBACK (nothing: BEGIN failed) and puts the connection's settings back.
    void end(const char *sql);

    Database &_db;
    std::unique_lock<FairWriteLock> _writeLock;
    ForeignKeys _foreignKeys;
    bool _done = false;
};

} // namespace backend
