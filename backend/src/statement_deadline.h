#pragma once

#include "api_error.h"
#include "database.h"

#include <chrono>

namespace backend {

// How long the reads of one request may run. Past the deadline SQLite stops the statement that runs (it fails with
// SQLITE_INTERRUPT, see DbError::isInterrupt) and check() throws: both are answered as the hosted database answers a
// statement past its statement timeout (57014), so that one caller's expensive query cannot keep a worker and its
// connection for as long as it likes. Only one deadline at a time on a connection; its end removes it.
class StatementDeadline {
public:
    StatementDeadline(Database &db, std::chrono::milliseconds budget);
    ~StatementDeadline();
    StatementDeadline(const StatementDeadline &) = delete;
    StatementDeadline &operator=(const StatementDeadline &) = delete;

    // Throws statementTimeout() once the deadline has passed: for work between statements, such as folding rows.
    void check() const;

private:
    static int progress(void *self);

    Database &_db;
    std::chrono::steady_clock::time_point _deadline;
};

// The answer to a statement stopped at its deadline.
ApiError statementTimeout();

} // namespace backend
