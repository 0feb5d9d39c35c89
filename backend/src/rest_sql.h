#pragma once

#include "caller.h"
#include "database.h"
#include "rest_query.h"
#include "schema.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

// Builds SQL text for the table interface. Only whitelisted names go into the text; every value is a bound
// parameter appended to `binds`.
namespace backend {

using OutputColumns = std::vector<std::pair<std::string, const Column *>>;

// The columns to return for a select list (empty or "*" = all, in table order). Unknown names throw 42703.
OutputColumns resolveSelect(const Table &table, const std::vector<SelectItem> &select);
std::string columnListSql(const OutputColumns &columns);
Json rowToJson(const OutputColumns &columns, const std::vector<SqlValue> &row);

// Writes rows of a statement that selects `columns` (in that order) straight into JSON text, exactly as dumping
// rowToJson's objects would write them, without building a JSON value per row. Stored JSON columns are copied
// as they are stored (the backend stores them as it writes them), unless they are not JSON at all.
class RowJsonWriter {
public:
    explicit RowJsonWriter(const OutputColumns &columns);
    // Appends the statement's current row as one JSON object.
    void append(std::string &out, const Statement &statement) const;

private:
    struct Field {
        std::string key; // the quoted key and the colon
        const Column *column;
        int index; // of the statement column that gives the value
    };
    std::vector<Field> _fields;
};

// The row-security condition for the caller ("1" for the service role, "0" when nothing is visible).
std::string visibilitySql(const Table &table, const Caller &caller, std::vector<SqlValue> &binds);
// visibilitySql for a read with these filters. Where they hold the policy column to one value, the caller sees
// every row they leave or none, which is asked of the database once instead of for every row.
std::string readVisibilitySql(Database &db, const Table &table, const Caller &caller,
                              const std::vector<Filter> &filters, std::vector<SqlValue> &binds);
// The filters ANDed ("1" when there are none).
std::string filtersSql(const Table &table, const std::vector<Filter> &filters, std::vector<SqlValue> &binds);
// One term of a read's order: a column, or the row id.
struct OrderTerm {
    std::string sql; // the quoted column name, or rowid
    bool descending = false;
    std::optional<bool> nullsFirst; // where nulls go, for a column that can hold them
    const Column *column = nullptr; // none for the row id
};
// The terms of a read's order: the requested ones, then the row id wherever two rows could still tie, so that the
// order is always total. Unknown columns throw 42703.
std::vector<OrderTerm> orderTerms(const Table &table, const std::vector<OrderItem> &order);
// The terms of the ORDER BY clause (without the keywords), with PostgreSQL's placement of nulls.
std::string orderSql(const std::vector<OrderTerm> &terms);
std::string orderSql(const Table &table, const std::vector<OrderItem> &order);
// The condition that a row comes after the row whose values of the terms are `?`s, one per term, or "" when the
// terms do not allow one that an index can serve (nulls, mixed directions, values of mixed kinds).
std::string afterKeySql(const std::vector<OrderTerm> &terms);

// Whether a new or changed row with this policy value may be written by the caller.
bool rowAllowed(Database &db, const Table &table, const Caller &caller, const SqlValue &policyValue);

} // namespace backend
