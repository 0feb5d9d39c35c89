/*
 * Enforces a time budget on a connection: SQLite calls progress() while a statement runs, and
 * check() covers the work between statements.
 */
#include "statement_deadline.h"

#include <sqlite3.h>

namespace backend {

namespace {

// Virtual machine steps between two looks at the clock: a few microseconds of work.
constexpr int kStepsBetweenChecks = 1000;

} // namespace

// SQLite keeps the address of this object, so it must stay in place until the destructor removes
// the handler.
StatementDeadline::StatementDeadline(Database &db, std::chrono::milliseconds budget)
    : _db(db), _deadline(std::chrono::steady_clock::now() + budget)
{
    sqlite3_progress_handler(_db.handle(), kStepsBetweenChecks, &StatementDeadline::progress, this);
}

StatementDeadline::~StatementDeadline() { sqlite3_progress_handler(_db.handle(), 0, nullptr, nullptr); }

void StatementDeadline::check() const
{
    if (std::chrono::steady_clock::now() >= _deadline) {
        throw statementTimeout();
    }
}

// A nonzero result makes SQLite interrupt the running statement.
int StatementDeadline::progress(void *self)
{
    return std::chrono::steady_clock::now() >= static_cast<StatementDeadline *>(self)->_deadline ? 1 : 0;
}

ApiError statementTimeout() { return pgError(500, "57014", "canceling statement due to statement timeout"); }

} // namespace backend
