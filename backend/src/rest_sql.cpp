/*
 * Turns a parsed table request into the parts of an SQL statement, and the statement's rows into
 * JSON. Functions that take `binds` append a value as they write its `?`, so their texts must
 * stand in the statement in the order they were called. Requested column names are looked up in
 * the schema first, and the schema's own name goes into the text, quoted. Row security has two
 * forms: a condition on stored rows and a yes-or-no answer for one policy value, which reads use
 * to replace the condition where a filter allows it. Rows leave as Json values or, through
 * RowJsonWriter, directly as text.
 */
#include "rest_sql.h"

#include "api_error.h"
#include "json_input.h"
#include "time_util.h"

#include <charconv>
#include <cstdio>

namespace backend {

namespace {

// A text that JSON can carry between quotes as it is: printable ASCII without a quote or a backslash.
bool isPlainText(std::string_view text)
{
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte >= 0x80 || c == '"' || c == '\\') {
            return false;
        }
    }
    return true;
}

void appendString(std::string &out, std::string_view text)
{
    if (isPlainText(text)) {
        out += '"';
        out += text;
        out += '"';
        return;
    }
    // Text that may need escaping, or has bytes outside ASCII, is left to the JSON library.
    out += dumpJson(Json(std::string(text)));
}

// The statement's column `index` as the JSON value of `column`, as dumping sqlToJson's value would write it.
void appendValue(std::string &out, const Column &column, const Statement &statement, int index)
{
    const bool json = column.type == ColumnType::json;
    const bool timestamp = column.type == ColumnType::timestamp;
    // The cases write the frequent pairings of stored type and column type directly. A `break`
    // leaves the others, such as an integer in a boolean column, to sqlToJson below. A number in a
    // json column, or anything but an integer in a timestamp column, becomes null.
    switch (statement.columnType(index)) {
    case SqlType::null:
        out += "null";
        return;
    case SqlType::text:
        if (json) {
            // Stored JSON is the compact text this backend wrote, which reads back to the same text.
            const std::string_view text = statement.columnView(index);
            // Text that is not JSON goes out as a quoted string, because copied raw it would make
            // the whole answer unreadable.
            if (readableJson(text)) {
                out += text;
            } else {
                appendString(out, text);
            }
            return;
        }
        if (timestamp) {
            out += "null";
            return;
        }
        if (column.type != ColumnType::boolean) {
            appendString(out, statement.columnView(index));
            return;
        }
        break;
    case SqlType::integer:
        if (json) {
            out += "null";
            return;
        }
        if (timestamp) {
            out += '"';
            appendTimestamp(out, statement.columnInt(index));
            out += '"';
            return;
        }
        if (column.type != ColumnType::boolean && column.type != ColumnType::real) {
            // A 64-bit integer takes at most 20 characters with its sign, so to_chars cannot run
            // out of room.
            char digits[24];
            const auto written = std::to_chars(digits, digits + sizeof digits, statement.columnInt(index));
            out.append(digits, written.ptr);
            return;
        }
        break;
    case SqlType::real:
        if (json || timestamp) {
            out += "null";
            return;
        }
        break;
    }
    out += dumpJson(sqlToJson(column, statement.column(index)));
}

// Looks a requested name up and returns the schema's column, so that callers quote the schema's
// name and not the request's text. OutputColumns and OrderTerm keep the column's address, so the
// table must outlive them.
const Column &requireColumn(const Table &table, const std::string &name)
{
    const Column *column = table.column(name);
    if (!column) {
        throw pgError(400, "42703", "column " + table.name + "." + name + " does not exist");
    }
    return *column;
}

} // namespace

OutputColumns resolveSelect(const Table &table, const std::vector<SelectItem> &select)
{
    OutputColumns out;
    if (select.empty()) {
        for (const Column &c : table.columns) {
            out.emplace_back(c.name, &c);
        }
        return out;
    }
    for (const SelectItem &item : select) {
        // A `*` expands in place under the columns' own names. A list such as `name,*` therefore
        // holds name twice, which both row writers settle in favour of the last one.
        if (item.column == "*") {
            for (const Column &c : table.columns) {
                out.emplace_back(c.name, &c);
            }
            continue;
        }
        out.emplace_back(item.alias, &requireColumn(table, item.column));
    }
    return out;
}

std::string columnListSql(const OutputColumns &columns)
{
    std::string sql;
    for (const auto &[alias, column] : columns) {
        if (!sql.empty()) {
            sql += ", ";
        }
        sql += quoteIdentifier(column->name);
    }
    // A SELECT needs at least one expression. The constant never shows up in a row, because rows
    // are written from `columns`.
    return sql.empty() ? "1" : sql;
}

Json rowToJson(const OutputColumns &columns, const std::vector<SqlValue> &row)
{
    Json out = Json::object();
    for (std::size_t i = 0; i < columns.size() && i < row.size(); ++i) {
        out[columns[i].first] = sqlToJson(*columns[i].second, row[i]);
    }
    return out;
}

// Quotes and escapes the names once, so that each row costs only its values. `index` counts the
// select list, not the fields: for the columns id, name, id the fields become id, read from
// statement column 2, and name, read from column 1.
RowJsonWriter::RowJsonWriter(const OutputColumns &columns)
{
    // A name given twice keeps its first place and takes its last value, as in a JSON object built key by key.
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const std::string key = dumpJson(Json(columns[i].first)) + ":";
        bool repeated = false;
        for (Field &field : _fields) {
            if (field.key == key) {
                field.column = columns[i].second;
                field.index = static_cast<int>(i);
                repeated = true;
            }
        }
        if (!repeated) {
            _fields.push_back(Field{key, columns[i].second, static_cast<int>(i)});
        }
    }
}

void RowJsonWriter::append(std::string &out, const Statement &statement) const
{
    out += '{';
    for (std::size_t i = 0; i < _fields.size(); ++i) {
        if (i > 0) {
            out += ',';
        }
        out += _fields[i].key;
        appendValue(out, *_fields[i].column, statement, _fields[i].index);
    }
    out += '}';
}

std::string visibilitySql(const Table &table, const Caller &caller, std::vector<SqlValue> &binds)
{
    if (caller.isService() && table.policy == Policy::viaRestaurant) {
        // The rows of a deleted restaurant that are still being purged.
        return quoteIdentifier(table.policyColumn) + " NOT IN (SELECT \"id\" FROM \"restaurant_purges\")";
    }
    if (caller.isService() || table.policy == Policy::publicRead) {
        return "1";
    }
    if (!caller.isUser()) {
        return "0";
    }
    // Both conditions below hold exactly one `?` for this value. The constant answers return
    // before it, since a value without a mark would shift those bound after it.
    binds.emplace_back(caller.userId);
    if (table.policy == Policy::ownerColumn) {
        return quoteIdentifier(table.policyColumn) + " = ?";
    }
    // Ownership is read from the restaurant's row, so its rows vanish for the owner as soon as
    // that row is deleted, before they are purged.
    return quoteIdentifier(table.policyColumn) + " IN (SELECT \"id\" FROM \"restaurants\" WHERE \"owner_id\" = ?)";
}

std::string readVisibilitySql(Database &db, const Table &table, const Caller &caller,
                              const std::vector<Filter> &filters, std::vector<SqlValue> &binds)
{
    // The constant returned from this branch is right only together with the filters: the
    // statement must also AND filtersSql, which is what keeps the rows to the one value that was
    // checked. Nothing is bound here.
    if (caller.isUser() && table.policy != Policy::publicRead) {
        const Column *policy = table.column(table.policyColumn);
        for (const Filter &filter : filters) {
            // Only a plain equality fixes the value; a negated one or a range leaves rows of
            // several owners. The first such filter decides, and if a second one names another
            // value, the ANDed filters match no row.
            if (filter.column != table.policyColumn || filter.op != FilterOp::eq || filter.negated || !policy
                || (policy->type != ColumnType::uuid && policy->type != ColumnType::text)) {
                continue;
            }
            // Compared as text, as the condition compares the column.
            return rowAllowed(db, table, caller, textToSql(table, *policy, filter.value)) ? "1" : "0";
        }
    }
    return visibilitySql(table, caller, binds);
}

std::string filtersSql(const Table &table, const std::vector<Filter> &filters, std::vector<SqlValue> &binds)
{
    std::string sql;
    for (const Filter &filter : filters) {
        const Column &column = requireColumn(table, filter.column);
        const std::string name = quoteIdentifier(column.name);
        std::string condition;
        switch (filter.op) {
        case FilterOp::is:
            // Booleans are compared as 1 and 0, and unknown is the null of a boolean. Any value
            // other than null, unknown and true is taken as false.
            if (filter.value == "null" || filter.value == "unknown") {
                condition = name + " IS NULL";
            } else {
                condition = name + (filter.value == "true" ? " = 1" : " = 0");
            }
            break;
        case FilterOp::in: {
            // An empty list matches no row; negated, it becomes `NOT (0)` and matches every row.
            if (filter.list.empty()) {
                condition = "0";
                break;
            }
            condition = name + " IN (";
            for (std::size_t i = 0; i < filter.list.size(); ++i) {
                condition += i == 0 ? "?" : ", ?";
                binds.push_back(textToSql(table, column, filter.list[i]));
            }
            condition += ")";
            break;
        }
        default: {
            if (column.type == ColumnType::json) {
                throw pgError(400, "42883", "operator does not exist: jsonb = unknown", nullptr,
                              "No operator matches the given name and argument types.");
            }
            // Indexed by the operator's numeric value, so FilterOp must begin with these six
            // comparisons in this order. A new operator needs a case of its own above, or the
            // index would run past the array.
            static const char *kOps[] = {" = ?", " <> ?", " > ?", " >= ?", " < ?", " <= ?"};
            condition = name + kOps[static_cast<int>(filter.op)];
            binds.push_back(textToSql(table, column, filter.value));
            break;
        }
        }
        // A comparison with a null column is null, and so is its negation, so rows with a null
        // there are left out both ways.
        if (filter.negated) {
            condition = "NOT (" + condition + ")";
        }
        sql += sql.empty() ? condition : " AND " + condition;
    }
    return sql.empty() ? "1" : sql;
}

std::vector<OrderTerm> orderTerms(const Table &table, const std::vector<OrderItem> &order)
{
    std::vector<OrderTerm> terms;
    bool total = false; // whether the terms so far already tell every two rows apart
    for (const OrderItem &item : order) {
        const Column &column = requireColumn(table, item.column);
        OrderTerm term{quoteIdentifier(column.name), item.descending, std::nullopt, &column};
        // A column that holds no nulls needs no placement for them, and a term without one can be read in the
        // order of an index on the column.
        if (column.nullable) {
            // Without a request, nulls come last ascending and first descending, as in PostgreSQL.
            // SQLite sorts nulls as the smallest values and would do the opposite, so the
            // placement is always spelled out.
            term.nullsFirst = item.nullsFirst.value_or(item.descending);
        } else if (table.hasUniqueKey({column.name})) {
            // Nullable columns do not count even when unique, since several nulls may stand in one
            // and tie. Keys of more than one column are not recognised and still get the row id
            // appended.
            total = true;
        }
        terms.push_back(std::move(term));
    }
    // Rows that tie on every term come in the order they were written, so that pages of one order never overlap.
    if (!total) {
        terms.push_back(OrderTerm{"rowid", false, std::nullopt, nullptr});
    }
    return terms;
}

std::string orderSql(const std::vector<OrderTerm> &terms)
{
    std::string sql;
    for (const OrderTerm &term : terms) {
        if (!sql.empty()) {
            sql += ", ";
        }
        sql += term.sql;
        // The row id has no column and gets no direction, which SQL reads as ascending, in line
        // with its `descending` of false.
        if (term.column) {
            sql += term.descending ? " DESC" : " ASC";
        }
        if (term.nullsFirst) {
            sql += *term.nullsFirst ? " NULLS FIRST" : " NULLS LAST";
        }
    }
    return sql;
}

std::string orderSql(const Table &table, const std::vector<OrderItem> &order)
{
    return orderSql(orderTerms(table, order));
}

// Builds a row comparison, in which later terms decide only where earlier ones tie: a and rowid,
// both ascending, give `(a, rowid) > (?, ?)`. One operator serves all terms, so a descending sort
// on a column that is not unique gives "", because the row id added to it ascends. The marks are
// not bound here; the caller must supply the values in the order of the terms.
std::string afterKeySql(const std::vector<OrderTerm> &terms)
{
    std::string names;
    std::string marks;
    for (const OrderTerm &term : terms) {
        // Values of one kind compare as they sort; nulls compare as nothing.
        if (term.nullsFirst || term.descending != terms.front().descending
            || (term.column && term.column->type != ColumnType::uuid && term.column->type != ColumnType::text
                && term.column->type != ColumnType::timestamp && term.column->type != ColumnType::integer)) {
            return {};
        }
        names += (names.empty() ? "" : ", ") + term.sql;
        marks += marks.empty() ? "?" : ", ?";
    }
    if (names.empty()) {
        return {};
    }
    return "(" + names + (terms.front().descending ? ") < (" : ") > (") + marks + ")";
}

bool rowAllowed(Database &db, const Table &table, const Caller &caller, const SqlValue &policyValue)
{
    if (caller.isService()) {
        return true;
    }
    // Tables that everyone may read are written by the service role alone.
    if (!caller.isUser() || table.policy == Policy::publicRead) {
        return false;
    }
    // A null or non-text policy value names no owner, so a user's row without one is refused.
    const auto *value = std::get_if<std::string>(&policyValue);
    if (!value) {
        return false;
    }
    if (table.policy == Policy::ownerColumn) {
        return *value == caller.userId;
    }
    // A deleted restaurant has no row here, so a user cannot add rows to it while its old ones are
    // being purged.
    return !db.query("SELECT 1 FROM \"restaurants\" WHERE \"id\" = ? AND \"owner_id\" = ?", {*value, caller.userId})
                .empty();
}

} // namespace backend
