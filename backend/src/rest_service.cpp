#include "rest_service.h"

#include "api_error.h"
#include "crypto.h"
#include "json_input.h"
#include "rest_sql.h"
#include "restaurant_purge.h"
#include "schema.h"
#include "statement_deadline.h"
#include "time_util.h"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <set>

namespace backend {

namespace {

constexpr long long kMaxRows = 1000;

std::string afterLastDot(const std::string &text)
{
    const std::size_t dot = text.rfind('.');
    return dot == std::string::npos ? text : text.substr(dot + 1);
}

ApiError notSingle(std::size_t count)
{
    return pgError(406, "PGRST116", "JSON object requested, multiple (or no) rows returned",
                   "The result contains " + std::to_string(count) + " rows");
}

ApiError permissionDenied(const Caller &caller, const Table &table, bool rowPolicy)
{
    const int status = caller.isUser() ? 403 : 401;
    if (rowPolicy) {
        return pgError(status, "42501", "new row violates row-level security policy for table \"" + table.name + "\"");
    }
    return pgError(status, "42501", "permission denied for table " + table.name);
}

Json parseBody(const std::string &body)
{
    JsonInput parsed = parseJsonInput(body);
    if (!parsed.value) {
        throw pgError(400, "PGRST102", "Empty or invalid json", parsed.problem);
    }
    return std::move(*parsed.value);
}

ApiError tooManyRows(const std::string &rows)
{
    return pgError(413, "54000",
                   "A write of more than " + std::to_string(kMaxWriteRows) + " rows in one request is refused",
                   "The request writes " + rows + " rows",
                   "Write the rows in several requests of at most " + std::to_string(kMaxWriteRows) + " rows");
}

// Refuses a write whose condition selects more rows than one request may write, and returns how many it selects;
// counts at most one row past the bound, inside the write's transaction, so that the rows counted are the rows
// written.
std::int64_t checkWriteRows(Database &db, const Table &table, const std::string &condition,
                            const std::vector<SqlValue> &binds)
{
    std::vector<SqlValue> values = binds;
    values.emplace_back(static_cast<std::int64_t>(kMaxWriteRows + 1));
    const auto counted = db.query("SELECT COUNT(*) FROM (SELECT 1 FROM " + quoteIdentifier(table.name) + " WHERE "
                                      + condition + " LIMIT ?)",
                                  values);
    const std::int64_t rows = std::get<std::int64_t>(counted.at(0).at(0));
    if (rows > kMaxWriteRows) {
        throw tooManyRows("more than " + std::to_string(kMaxWriteRows));
    }
    return rows;
}

// The bytes a row gets from the values written into it.
std::int64_t valueBytes(const std::map<std::string, SqlValue> &values)
{
    std::int64_t bytes = 0;
    for (const auto &[name, value] : values) {
        if (const auto *text = std::get_if<std::string>(&value)) {
            bytes += static_cast<std::int64_t>(text->size());
        } else if (!std::holds_alternative<std::nullptr_t>(value)) {
            bytes += 8;
        }
    }
    return bytes;
}

// Refuses an update that would write more bytes than one request may: a small body applied to many rows.
void checkWriteBytes(std::int64_t rows, std::int64_t bytesPerRow)
{
    if (rows * bytesPerRow > kMaxWriteBytes) {
        throw pgError(413, "54000",
                      "A write of more than " + std::to_string(kMaxWriteBytes) + " bytes in one request is refused",
                      "The request writes " + std::to_string(bytesPerRow) + " bytes into each of "
                          + std::to_string(rows) + " rows",
                      "Write the rows in several requests of at most " + std::to_string(kMaxWriteBytes) + " bytes");
    }
}

std::string contentRange(long long offset, std::size_t count, std::optional<long long> total)
{
    const std::string totalText = total ? std::to_string(*total) : "*";
    if (count == 0) {
        return "*/" + totalText;
    }
    return std::to_string(offset) + "-" + std::to_string(offset + static_cast<long long>(count) - 1) + "/" + totalText;
}

// The rows with these row ids, in the order of the ids.
Json readRowsByRowid(Database &db, const Table &table, const OutputColumns &columns,
                     const std::vector<std::int64_t> &rowids)
{
    Json rows = Json::array();
    Statement statement(db.handle(), "SELECT " + columnListSql(columns) + " FROM " + quoteIdentifier(table.name)
                                         + " WHERE rowid = ?");
    const std::size_t count = columns.size();
    for (std::int64_t rowid : rowids) {
        statement.reset();
        statement.bind(1, rowid);
        if (!statement.step()) {
            continue;
        }
        std::vector<SqlValue> row;
        row.reserve(count);
        for (std::size_t i = 0; i < count; ++i) {
            row.push_back(statement.column(static_cast<int>(i)));
        }
        rows.push_back(rowToJson(columns, row));
    }
    return rows;
}

// The rows that `condition` selects, in `order`.
Json readRows(Database &db, const Table &table, const OutputColumns &columns, const std::string &condition,
              const std::string &order, const std::vector<SqlValue> &binds)
{
    Json rows = Json::array();
    for (const auto &row : db.query("SELECT " + columnListSql(columns) + " FROM " + quoteIdentifier(table.name)
                                        + " WHERE " + condition + " ORDER BY " + order,
                                    binds)) {
        rows.push_back(rowToJson(columns, row));
    }
    return rows;
}

// Validated values of one body object, by column name.
std::map<std::string, SqlValue> bodyValues(const Table &table, const Json &object, const std::vector<std::string> &only)
{
    std::map<std::string, SqlValue> values;
    if (!object.is_object()) {
        throw pgError(400, "PGRST102", "Empty or invalid json", "All object keys must match");
    }
    if (!only.empty()) {
        for (const std::string &name : only) {
            const Column *column = table.column(name);
            if (!column) {
                throw pgError(400, "PGRST204",
                              "Could not find the '" + name + "' column of '" + table.name + "' in the schema cache");
            }
            if (object.contains(name)) {
                values[name] = jsonToSql(table, *column, object.at(name));
            } else if (column->nullable) {
                values[name] = nullptr;
            }
        }
        return values;
    }
    for (const auto &[key, value] : object.items()) {
        const Column *column = table.column(key);
        if (!column) {
            throw pgError(400, "PGRST204",
                          "Could not find the '" + key + "' column of '" + table.name + "' in the schema cache");
        }
        values[key] = jsonToSql(table, *column, value);
    }
    return values;
}

// A value of a referencing column must name a row the caller can see. Another owner's row is answered exactly as a
// row that does not exist, so the answer tells nothing about other owners.
void checkReferences(Database &db, const Table &table, const Caller &caller,
                     const std::map<std::string, SqlValue> &values)
{
    if (caller.isService()) {
        return;
    }
    for (const auto &[name, value] : values) {
        const Column *column = table.column(name);
        const auto *id = std::get_if<std::string>(&value);
        if (!column || column->references.empty() || !id) {
            continue;
        }
        const Table &referenced = *findTable(column->references);
        std::vector<SqlValue> binds{*id};
        const std::string visible = visibilitySql(referenced, caller, binds);
        if (db.query("SELECT 1 FROM " + quoteIdentifier(referenced.name) + " WHERE \"id\" = ? AND (" + visible + ")",
                     binds)
                .empty()) {
            throw pgError(409, "23503",
                          "insert or update on table \"" + table.name + "\" violates foreign key constraint \""
                              + table.name + "_" + name + "_fkey\"",
                          "Key (" + name + ")=(" + *id + ") is not present in table \"" + referenced.name + "\".");
        }
    }
}

void fillDefaults(BackendContext &context, const Table &table, std::map<std::string, SqlValue> &values,
                  std::int64_t now)
{
    for (const Column &column : table.columns) {
        if (values.count(column.name)) {
            continue;
        }
        switch (column.defaultKind) {
        case ColumnDefault::uuid:
            values[column.name] = crypto::uuidV4();
            break;
        case ColumnDefault::now:
            values[column.name] = now;
            break;
        case ColumnDefault::value:
            values[column.name] = column.defaultValue;
            break;
        case ColumnDefault::none:
            break;
        }
    }
    (void)context;
}

// Inserts rows through one prepared statement for each set of columns that rows hold.
class RowInserter {
public:
    RowInserter(Database &db, const Table &table) : _db(db), _table(table) {}

    // The new row's id.
    std::int64_t insert(const std::map<std::string, SqlValue> &values)
    {
        // The row's values in table order, and which columns they are.
        _row.clear();
        std::vector<bool> present(_table.columns.size(), false);
        for (std::size_t i = 0; i < _table.columns.size(); ++i) {
            if (const auto it = values.find(_table.columns[i].name); it != values.end()) {
                present[i] = true;
                _row.push_back(&it->second);
            }
        }
        std::unique_ptr<Statement> &statement = _statements[present];
        if (!statement) {
            std::string names;
            std::string marks;
            for (std::size_t i = 0; i < present.size(); ++i) {
                if (present[i]) {
                    names += (names.empty() ? "" : ", ") + quoteIdentifier(_table.columns[i].name);
                    marks += marks.empty() ? "?" : ", ?";
                }
            }
            statement = std::make_unique<Statement>(_db.handle(), "INSERT INTO " + quoteIdentifier(_table.name) + " ("
                                                                      + names + ") VALUES (" + marks + ")");
        }
        for (std::size_t i = 0; i < _row.size(); ++i) {
            statement->bind(static_cast<int>(i + 1), *_row[i]);
        }
        statement->step();
        // A written statement keeps the transaction from committing until it is reset.
        statement->reset();
        return _db.lastInsertRowid();
    }

private:
    Database &_db;
    const Table &_table;
    std::map<std::vector<bool>, std::unique_ptr<Statement>> _statements;
    std::vector<const SqlValue *> _row;
};

// Statements prepared once for a write that runs them row after row.
class StatementCache {
public:
    explicit StatementCache(Database &db) : _db(db) {}

    // The first row of `sql` with `binds`, or nothing; the statement is reset after it.
    std::optional<std::vector<SqlValue>> first(const std::string &sql, const std::vector<SqlValue> &binds)
    {
        Statement &statement = bound(sql, binds);
        std::optional<std::vector<SqlValue>> row;
        if (statement.step()) {
            row.emplace();
            for (int i = 0; i < statement.columnCount(); ++i) {
                row->push_back(statement.column(i));
            }
        }
        // A written statement keeps the transaction from committing until it is reset.
        statement.reset();
        return row;
    }

    void run(const std::string &sql, const std::vector<SqlValue> &binds)
    {
        Statement &statement = bound(sql, binds);
        while (statement.step()) {}
        statement.reset();
    }

private:
    Statement &bound(const std::string &sql, const std::vector<SqlValue> &binds)
    {
        std::unique_ptr<Statement> &statement = _statements[sql];
        if (!statement) {
            statement = std::make_unique<Statement>(_db.handle(), sql);
        }
        statement->bindAll(binds);
        return *statement;
    }

    Database &_db;
    std::map<std::string, std::unique_ptr<Statement>> _statements;
};

// The checks of the rows of one write, each distinct value looked up once: which rows a value names and where the
// caller may write do not change while the write's transaction runs (no table names rows of its own).
class RowChecks {
public:
    RowChecks(Database &db, const Table &table, const Caller &caller) : _db(db), _table(table), _caller(caller) {}

    // Every value of a referencing column names a row the caller can see.
    void references(const std::map<std::string, SqlValue> &values)
    {
        for (const auto &[name, value] : values) {
            const Column *column = _table.column(name);
            const auto *text = std::get_if<std::string>(&value);
            if (column && !column->references.empty() && text && _references.emplace(name, *text).second) {
                checkReferences(_db, _table, _caller, {{name, value}});
            }
        }
    }

    // As references(), and the caller may write a row that goes where the row's policy column says.
    void allowed(const std::map<std::string, SqlValue> &values)
    {
        references(values);
        policy(values);
    }

    // allowed() for every row, what the rows name checked before where they go.
    void allowed(const std::vector<std::map<std::string, SqlValue>> &rows)
    {
        for (const auto &values : rows) {
            references(values);
        }
        for (const auto &values : rows) {
            policy(values);
        }
    }

private:
    // The caller may write a row that goes where the row's policy column says (a value that is not text names no
    // row and may be written by the service role only).
    void policy(const std::map<std::string, SqlValue> &values)
    {
        if (_table.policyColumn.empty()) {
            return;
        }
        const auto it = values.find(_table.policyColumn);
        const auto *text = it == values.end() ? nullptr : std::get_if<std::string>(&it->second);
        bool allowed = false;
        if (!text) {
            allowed = rowAllowed(_db, _table, _caller, nullptr);
        } else if (const auto known = _policyValues.find(*text); known != _policyValues.end()) {
            allowed = known->second;
        } else {
            allowed = _policyValues[*text] = rowAllowed(_db, _table, _caller, *text);
        }
        if (!allowed) {
            throw permissionDenied(_caller, _table, true);
        }
    }

    Database &_db;
    const Table &_table;
    const Caller &_caller;
    std::set<std::pair<std::string, std::string>> _references;
    std::map<std::string, bool> _policyValues;
};

// "SET a = ?, b = ?" for the values, in table order, their values appended to `binds`.
std::string setSql(const Table &table, const std::map<std::string, SqlValue> &values, std::vector<SqlValue> &binds)
{
    std::string sets;
    for (const Column &column : table.columns) {
        if (const auto it = values.find(column.name); it != values.end()) {
            sets += (sets.empty() ? "" : ", ") + quoteIdentifier(column.name) + " = ?";
            binds.push_back(it->second);
        }
    }
    return " SET " + sets;
}

// The ids of the rows a statement with "RETURNING rowid" wrote.
std::vector<std::int64_t> writtenRowids(Database &db, const std::string &sql, const std::vector<SqlValue> &binds)
{
    Statement statement(db.handle(), sql);
    statement.bindAll(binds);
    std::vector<std::int64_t> rowids;
    while (statement.step()) {
        rowids.push_back(statement.columnInt(0));
    }
    return rowids;
}

// The row ids of a page of a read ("... FROM ... WHERE ..." and its order), in order.
std::vector<std::int64_t> pageRowids(BackendContext &context, std::optional<std::uint64_t> state,
                                     const std::vector<OrderTerm> &terms, const std::string &from,
                                     const std::string &order, const std::vector<SqlValue> &binds, long long offset,
                                     long long limit)
{
    const std::string afterKey = state ? afterKeySql(terms) : std::string();
    std::string keys;
    if (!afterKey.empty()) {
        for (const OrderTerm &term : terms) {
            keys += ", " + term.sql;
        }
    }
    std::string sql = "SELECT rowid" + keys + from;
    std::vector<SqlValue> values = binds;
    std::string read;
    std::optional<PageAnchors::Start> start;
    if (!afterKey.empty()) {
        read = PageAnchors::readKey(sql + " ORDER BY " + order, binds);
        start = context.pageAnchors.find(read, *state, offset);
    }
    if (start) {
        sql += " AND " + afterKey;
        values.insert(values.end(), start->keyBefore.begin(), start->keyBefore.end());
    }
    sql += " ORDER BY " + order + " LIMIT ? OFFSET ?";
    values.emplace_back(static_cast<std::int64_t>(limit));
    values.emplace_back(static_cast<std::int64_t>(start ? offset - start->offset : offset));
    Statement page(context.db->handle(), sql);
    page.bindAll(values);
    std::vector<std::int64_t> rowids;
    std::vector<SqlValue> lastKey;
    while (page.step()) {
        rowids.push_back(page.columnInt(0));
        if (!afterKey.empty()) {
            lastKey.clear();
            for (std::size_t i = 0; i < terms.size(); ++i) {
                lastKey.push_back(page.column(static_cast<int>(i + 1)));
            }
        }
    }
    if (!afterKey.empty() && !rowids.empty()) {
        context.pageAnchors.remember(
            read, *state, PageAnchors::Start{offset + static_cast<long long>(rowids.size()), std::move(lastKey)});
    }
    return rowids;
}

HttpReply handleRead(BackendContext &context, const Caller &caller, const Table &table, const RestQuery &query,
                     const RestRequest &request, const Preferences &prefs)
{
    Database &db = *context.db;
    const OutputColumns columns = resolveSelect(table, query.select);
    std::vector<SqlValue> filterBinds;
    const std::string where = filtersSql(table, query.filters, filterBinds);
    // The count, the row-security check and the page see one state of the database.
    std::optional<ReadTransaction> reading;
    const std::optional<std::uint64_t> state = context.db.beginRead(reading);
    std::vector<SqlValue> binds;
    const std::string visible = readVisibilitySql(db, table, caller, query.filters, binds);
    binds.insert(binds.end(), filterBinds.begin(), filterBinds.end());
    const std::string from = " FROM " + quoteIdentifier(table.name) + " WHERE (" + visible + ") AND (" + where + ")";
    const std::vector<OrderTerm> terms = orderTerms(table, query.order);
    const std::string order = orderSql(terms);

    long long offset = query.offset.value_or(0);
    std::optional<long long> limit = query.limit;
    // Row ranges in a Range header, when neither limit nor offset is given (the console pages with those).
    if (!query.offset && !query.limit && !request.range.empty()) {
        const auto range = parseRangeHeader(request.range);
        if (!range) {
            throw pgError(416, "PGRST103", "Requested range not satisfiable", "Invalid Range header");
        }
        offset = range->first;
        if (range->second) {
            // The row count of a range to the largest number there is does not fit; no more than the cap is read.
            limit = std::min(*range->second - range->first, kMaxRows - 1) + 1;
        }
    }
    const long long effectiveLimit = std::min(limit.value_or(kMaxRows), kMaxRows);

    std::optional<long long> total;
    if (prefs.countExact) {
        total = std::get<std::int64_t>(db.query("SELECT COUNT(*)" + from, binds).at(0).at(0));
        if (offset > 0 && offset >= *total && !(limit && *limit == 0)) {
            throw pgError(416, "PGRST103", "Requested range not satisfiable",
                          "An offset of " + std::to_string(offset) + " was requested, but there are only "
                              + std::to_string(*total) + " rows.");
        }
    }
    const bool single = wantsSingleObject(request.accept);
    HttpReply reply;
    std::size_t count = 0;
    if (single) {
        // One row is asked for: a second one is read only to know that there are more (they are counted, not
        // read, for the refusal).
        std::vector<SqlValue> pageBinds = binds;
        pageBinds.emplace_back(static_cast<std::int64_t>(std::min<long long>(effectiveLimit, 2)));
        pageBinds.emplace_back(static_cast<std::int64_t>(offset));
        const std::string sql = "SELECT " + columnListSql(columns) + from + " ORDER BY " + order + " LIMIT ? OFFSET ?";
        Json rows = Json::array();
        for (const auto &row : db.query(sql, pageBinds)) {
            rows.push_back(rowToJson(columns, row));
        }
        if (rows.size() > 1) {
            pageBinds[pageBinds.size() - 2] = static_cast<std::int64_t>(effectiveLimit);
            throw notSingle(static_cast<std::size_t>(std::get<std::int64_t>(
                db.query("SELECT COUNT(*) FROM (SELECT 1" + from + " LIMIT ? OFFSET ?)", pageBinds).at(0).at(0))));
        }
        reply = rowsReply(200, rows, single);
        count = rows.size();
    } else {
        // The page is found by the rows' sort keys alone, which an index often holds, so that the rows skipped for
        // the offset are never read; then its rows go one by one straight into the body's text. A page that
        // follows one served before in the same state starts from the end of that one.
        const std::vector<std::int64_t> rowids =
            pageRowids(context, state, terms, from, order, binds, offset, effectiveLimit);
        const RowJsonWriter writer(columns);
        const auto answerBytes = static_cast<std::size_t>(std::max<std::int64_t>(context.config.answerBytes, 1));
        Statement statement(db.handle(), "SELECT " + columnListSql(columns) + " FROM " + quoteIdentifier(table.name)
                                             + " WHERE rowid = ?");
        std::string body = "[";
        for (const std::int64_t rowid : rowids) {
            statement.reset();
            statement.bind(1, rowid);
            if (!statement.step()) {
                continue;
            }
            if (count++ > 0) {
                body += ',';
            }
            writer.append(body, statement);
            // A page ends after the row that reaches the byte bound; its Content-Range says where.
            if (body.size() >= answerBytes) {
                break;
            }
            if (count == 1) {
                // Room for a page of rows like the first, so that the body is not copied as it grows.
                body.reserve(std::min(body.size() * rowids.size() * 5 / 4, answerBytes + body.size()));
            }
        }
        body += ']';
        reply.status = 200;
        reply.body = std::move(body);
    }
    reply.headers["Content-Range"] = contentRange(offset, count, total);
    if (!single && total && static_cast<long long>(count) < *total) {
        reply.status = 206;
    }
    if (request.method == "HEAD") {
        reply.body.clear();
    }
    return reply;
}

// The answer to a write of `count` rows; `rows` are read only when the answer shows them.
HttpReply writeReply(int status, const Json &rows, std::size_t count, const RestRequest &request,
                     const Preferences &prefs)
{
    const bool single = wantsSingleObject(request.accept);
    if (single && count != 1) {
        throw notSingle(count);
    }
    HttpReply reply;
    if (prefs.returning == ReturnPreference::representation) {
        reply = rowsReply(status, rows, single);
    } else {
        reply = HttpReply::empty(request.method == "POST" ? status : 204);
    }
    reply.headers["Content-Range"] = count == 0 ? "*/*" : "0-" + std::to_string(count - 1) + "/*";
    if (!prefs.applied.empty()) {
        std::string applied;
        for (const auto &p : prefs.applied) {
            applied += (applied.empty() ? "" : ", ") + p;
        }
        reply.headers["Preference-Applied"] = applied;
    }
    return reply;
}

// Whether the answer to a write shows its rows.
bool showsRows(const RestRequest &request, const Preferences &prefs)
{
    return prefs.returning == ReturnPreference::representation || wantsSingleObject(request.accept);
}

HttpReply handleInsert(BackendContext &context, const Caller &caller, const Table &table, const RestQuery &query,
                       const RestRequest &request, const Preferences &prefs)
{
    Database &db = *context.db;
    if (!caller.isService() && (table.policy == Policy::publicRead || !caller.isUser())) {
        throw permissionDenied(caller, table, false);
    }
    const Json body = parseBody(request.body);
    const bool upsert = prefs.resolution != ResolutionPreference::none;
    std::vector<std::string> conflictColumns = query.onConflict;
    if (upsert && conflictColumns.empty()) {
        conflictColumns = table.uniqueKeys.front();
    }
    if (upsert && !table.hasUniqueKey(conflictColumns)) {
        throw pgError(400, "42P10", "there is no unique or exclusion constraint matching the ON CONFLICT columns");
    }
    const OutputColumns columns = resolveSelect(table, query.select);
    const std::size_t objects = body.is_array() ? body.size() : 1;
    // One object asked for: anything but one row is refused before a write.
    if (wantsSingleObject(request.accept) && objects != 1) {
        throw notSingle(objects);
    }
    if (objects > static_cast<std::size_t>(kMaxWriteRows)) {
        throw tooManyRows(std::to_string(objects));
    }
    // Every row is read, checked and completed before the write begins, so that the write is short.
    const std::int64_t now = context.nextTimestamp();
    std::vector<std::map<std::string, SqlValue>> rows;
    rows.reserve(objects);
    const auto addRow = [&](const Json &object) {
        rows.push_back(bodyValues(table, object, query.columns));
        if (!upsert) {
            fillDefaults(context, table, rows.back(), now);
        }
    };
    if (body.is_array()) {
        for (const Json &object : body) {
            addRow(object);
        }
    } else {
        addRow(body);
    }

    Transaction transaction(db);
    std::vector<std::int64_t> rowids;
    rowids.reserve(rows.size());
    bool inserted = false;
    RowInserter inserter(db, table);
    try {
        if (!upsert) {
            RowChecks(db, table, caller).allowed(rows);
            for (const auto &values : rows) {
                rowids.push_back(inserter.insert(values));
            }
            inserted = !rows.empty();
        } else {
            RowChecks checks(db, table, caller);
            StatementCache statements(db);
            std::vector<SqlValue> visibleBinds;
            const std::string visible = visibilitySql(table, caller, visibleBinds);
            std::string lookup = "SELECT rowid, (" + visible + ") FROM " + quoteIdentifier(table.name) + " WHERE 1";
            for (const std::string &name : conflictColumns) {
                lookup += " AND " + quoteIdentifier(name) + " = ?";
            }
            for (auto &values : rows) {
                checks.references(values);
                std::vector<SqlValue> binds = visibleBinds;
                bool complete = true;
                for (const std::string &name : conflictColumns) {
                    const auto it = values.find(name);
                    if (it == values.end() || std::holds_alternative<std::nullptr_t>(it->second)) {
                        complete = false;
                        break;
                    }
                    binds.push_back(it->second);
                }
                const auto existing = complete ? statements.first(lookup, binds) : std::nullopt;
                if (!existing) {
                    fillDefaults(context, table, values, now);
                    checks.allowed(values);
                    rowids.push_back(inserter.insert(values));
                    inserted = true;
                    continue;
                }
                // A conflicting row of someone else is refused, not overwritten.
                if ((*existing)[1] != SqlValue(std::int64_t{1})) {
                    throw permissionDenied(caller, table, true);
                }
                if (prefs.resolution == ResolutionPreference::ignoreDuplicates) {
                    continue;
                }
                if (!table.policyColumn.empty() && values.count(table.policyColumn)) {
                    checks.allowed(values);
                }
                const std::int64_t rowid = std::get<std::int64_t>((*existing)[0]);
                // The conflict columns already hold their values; leaving them out spares rewriting their indexes.
                std::map<std::string, SqlValue> changed = values;
                for (const std::string &name : conflictColumns) {
                    changed.erase(name);
                }
                if (!changed.empty()) {
                    std::vector<SqlValue> updateBinds;
                    const std::string sets = setSql(table, changed, updateBinds);
                    // The owner condition holds where the row is written.
                    updateBinds.insert(updateBinds.end(), visibleBinds.begin(), visibleBinds.end());
                    updateBinds.emplace_back(rowid);
                    statements.run("UPDATE " + quoteIdentifier(table.name) + sets + " WHERE (" + visible
                                       + ") AND rowid = ?",
                                   updateBinds);
                }
                rowids.push_back(rowid);
            }
        }
    } catch (const DbError &error) {
        throw mapDbError(error, table.name);
    }
    const Json written = showsRows(request, prefs) ? readRowsByRowid(db, table, columns, rowids) : Json::array();
    HttpReply reply =
        writeReply(upsert && !inserted && !rowids.empty() ? 200 : 201, written, rowids.size(), request, prefs);
    transaction.commit();
    return reply;
}

HttpReply handleUpdate(BackendContext &context, const Caller &caller, const Table &table, const RestQuery &query,
                       const RestRequest &request, const Preferences &prefs)
{
    Database &db = *context.db;
    if (!caller.isService() && (table.policy == Policy::publicRead || !caller.isUser())) {
        throw permissionDenied(caller, table, false);
    }
    const Json body = parseBody(request.body);
    if (!body.is_object()) {
        throw pgError(400, "PGRST102", "Empty or invalid json", "A PATCH body must be one object");
    }
    const std::map<std::string, SqlValue> values = bodyValues(table, body, query.columns);
    const OutputColumns columns = resolveSelect(table, query.select);
    const std::string order = orderSql(table, query.order);
    std::vector<SqlValue> binds;
    const std::string sets = values.empty() ? std::string() : setSql(table, values, binds);
    // The owner condition is part of the statement that writes: rows are chosen where they are written.
    std::vector<SqlValue> conditionBinds;
    const std::string visible = visibilitySql(table, caller, conditionBinds);
    const std::string where = filtersSql(table, query.filters, conditionBinds);
    const std::string condition = "(" + visible + ") AND (" + where + ")";
    binds.insert(binds.end(), conditionBinds.begin(), conditionBinds.end());

    Transaction transaction(db);
    RowChecks checks(db, table, caller);
    std::vector<std::int64_t> rowids;
    try {
        checkWriteBytes(checkWriteRows(db, table, condition, conditionBinds), valueBytes(values));
        checks.references(values);
        rowids =
            values.empty()
                ? writtenRowids(db, "SELECT rowid FROM " + quoteIdentifier(table.name) + " WHERE " + condition, binds)
                : writtenRowids(
                    db, "UPDATE " + quoteIdentifier(table.name) + sets + " WHERE " + condition + " RETURNING rowid",
                    binds);
    } catch (const DbError &error) {
        throw mapDbError(error, table.name);
    }
    // Rows moved to a restaurant the caller may not write to are refused (the whole write goes back).
    if (!rowids.empty() && !table.policyColumn.empty() && values.count(table.policyColumn)) {
        checks.allowed(values);
    }
    Json rows = Json::array();
    if (showsRows(request, prefs) && !rowids.empty()) {
        Json ids = Json::array();
        for (const std::int64_t rowid : rowids) {
            ids.push_back(rowid);
        }
        rows = readRows(db, table, columns, "rowid IN (SELECT value FROM json_each(?))", order, {ids.dump()});
    }
    HttpReply reply = writeReply(200, rows, rowids.size(), request, prefs);
    transaction.commit();
    return reply;
}

HttpReply handleDelete(BackendContext &context, const Caller &caller, const Table &table, const RestQuery &query,
                       const RestRequest &request, const Preferences &prefs)
{
    Database &db = *context.db;
    if (!caller.isService() && (table.policy == Policy::publicRead || !caller.isUser())) {
        throw permissionDenied(caller, table, false);
    }
    const OutputColumns columns = resolveSelect(table, query.select);
    std::vector<SqlValue> binds;
    // The owner condition is part of the statement that deletes.
    const std::string visible = visibilitySql(table, caller, binds);
    const std::string where = filtersSql(table, query.filters, binds);
    const std::string condition = "(" + visible + ") AND (" + where + ")";
    // A restaurant goes at once and its rows behind it (see RestaurantPurge).
    const bool restaurants = table.name == "restaurants";
    Transaction transaction(db, restaurants ? Transaction::ForeignKeys::off : Transaction::ForeignKeys::on);
    std::size_t count = 0;
    Json rows = Json::array();
    try {
        checkWriteRows(db, table, condition, binds);
        if (showsRows(request, prefs)) {
            rows = readRows(db, table, columns, condition, orderSql(table, query.order), binds);
        }
        count = static_cast<std::size_t>(
            restaurants ? RestaurantPurge::removeRestaurants(db, condition, binds)
                        : db.run("DELETE FROM " + quoteIdentifier(table.name) + " WHERE " + condition, binds));
    } catch (const DbError &error) {
        throw mapDbError(error, table.name);
    }
    HttpReply reply = writeReply(200, rows, count, request, prefs);
    transaction.commit();
    if (restaurants && count > 0) {
        context.purge.wake();
    }
    return reply;
}

} // namespace

bool wantsSingleObject(const std::string &accept)
{
    return accept.find("application/vnd.pgrst.object+json") != std::string::npos;
}

HttpReply rowsReply(int status, const Json &rows, bool single)
{
    if (single) {
        if (rows.size() != 1) {
            throw notSingle(rows.size());
        }
        HttpReply reply = HttpReply::json(status, rows[0]);
        reply.contentType = "application/vnd.pgrst.object+json; charset=utf-8";
        return reply;
    }
    return HttpReply::json(status, rows);
}

ApiError mapDbError(const DbError &error, const std::string &table)
{
    const std::string message = error.what();
    const std::size_t colon = message.find(':');
    std::string columnsText = colon == std::string::npos ? std::string() : message.substr(colon + 1);
    std::vector<std::string> names;
    std::string current;
    for (char c : columnsText + ",") {
        if (c == ',') {
            const std::size_t start = current.find_first_not_of(' ');
            if (start != std::string::npos) {
                names.push_back(afterLastDot(current.substr(start)));
            }
            current.clear();
        } else {
            current += c;
        }
    }
    std::string joined;
    for (const auto &n : names) {
        joined += (joined.empty() ? "" : ", ") + n;
    }
    if (error.isInterrupt()) {
        return statementTimeout();
    }
    if (error.isUniqueViolation()) {
        std::string constraint = table;
        for (const auto &n : names) {
            constraint += "_" + n;
        }
        constraint += names.size() == 1 && names[0] == "id" ? "_pkey" : "_key";
        return pgError(409, "23505", "duplicate key value violates unique constraint \"" + constraint + "\"",
                       "Key (" + joined + ") already exists.");
    }
    if (error.isForeignKeyViolation()) {
        return pgError(409, "23503", "insert or update on table \"" + table + "\" violates foreign key constraint",
                       "A referenced row is not present.");
    }
    if (error.isNotNullViolation()) {
        return pgError(400, "23502",
                       "null value in column \"" + joined + "\" of relation \"" + table
                           + "\" violates not-null constraint");
    }
    return pgError(500, "XX000", "internal error");
}

HttpReply handleRest(BackendContext &context, const Caller &caller, const RestRequest &request)
{
    const Table *table = findTable(request.table);
    if (!table) {
        throw pgError(404, "PGRST205", "Could not find the table 'public." + request.table + "' in the schema cache");
    }
    RestQuery query;
    try {
        query = parseRestQuery(request.params);
    } catch (const QueryParseError &error) {
        throw pgError(400, "PGRST100", error.what(), error.details);
    }
    const Preferences prefs = parsePreferences(request.prefer);
    if (request.method == "GET" || request.method == "HEAD") {
        const StatementDeadline deadline(*context.db, std::chrono::milliseconds(context.config.statementTimeoutMs));
        try {
            return handleRead(context, caller, *table, query, request, prefs);
        } catch (const DbError &error) {
            if (error.isInterrupt()) {
                throw statementTimeout();
            }
            throw;
        }
    }
    if (request.method == "POST") {
        return handleInsert(context, caller, *table, query, request, prefs);
    }
    if (request.method == "PATCH") {
        return handleUpdate(context, caller, *table, query, request, prefs);
    }
    if (request.method == "DELETE") {
        return handleDelete(context, caller, *table, query, request, prefs);
    }
    throw pgError(405, "PGRST117", "Unsupported HTTP method: " + request.method);
}

} // namespace backend
