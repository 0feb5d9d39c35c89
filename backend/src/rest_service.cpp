#include "rest_service.h"

#include "api_error.h"
#include "crypto.h"
#include "json_input.h"
#include "rest_sql.h"
#include "schema.h"
#include "time_util.h"

#include <algorithm>
#include <map>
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

std::string contentRange(long long offset, std::size_t count, std::optional<long long> total)
{
    const std::string totalText = total ? std::to_string(*total) : "*";
    if (count == 0) {
        return "*/" + totalText;
    }
    return std::to_string(offset) + "-" + std::to_string(offset + static_cast<long long>(count) - 1) + "/" + totalText;
}

Json readRowsByRowid(Database &db, const Table &table, const OutputColumns &columns,
                     const std::vector<std::int64_t> &rowids)
{
    Json rows = Json::array();
    const std::string sql =
        "SELECT " + columnListSql(columns) + " FROM " + quoteIdentifier(table.name) + " WHERE rowid = ?";
    for (std::int64_t rowid : rowids) {
        for (const auto &row : db.query(sql, {rowid})) {
            rows.push_back(rowToJson(columns, row));
        }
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

std::int64_t insertRow(Database &db, const Table &table, const std::map<std::string, SqlValue> &values)
{
    std::string names;
    std::string marks;
    std::vector<SqlValue> binds;
    for (const Column &column : table.columns) {
        const auto it = values.find(column.name);
        if (it == values.end()) {
            continue;
        }
        names += (names.empty() ? "" : ", ") + quoteIdentifier(column.name);
        marks += marks.empty() ? "?" : ", ?";
        binds.push_back(it->second);
    }
    db.run("INSERT INTO " + quoteIdentifier(table.name) + " (" + names + ") VALUES (" + marks + ")", binds);
    return std::get<std::int64_t>(db.query("SELECT last_insert_rowid()").at(0).at(0));
}

void updateRow(Database &db, const Table &table, std::int64_t rowid, const std::map<std::string, SqlValue> &values)
{
    if (values.empty()) {
        return;
    }
    std::string sets;
    std::vector<SqlValue> binds;
    for (const Column &column : table.columns) {
        const auto it = values.find(column.name);
        if (it == values.end()) {
            continue;
        }
        sets += (sets.empty() ? "" : ", ") + quoteIdentifier(column.name) + " = ?";
        binds.push_back(it->second);
    }
    binds.emplace_back(rowid);
    db.run("UPDATE " + quoteIdentifier(table.name) + " SET " + sets + " WHERE rowid = ?", binds);
}

SqlValue policyValueOf(Database &db, const Table &table, std::int64_t rowid)
{
    const auto rows = db.query("SELECT " + quoteIdentifier(table.policyColumn) + " FROM " + quoteIdentifier(table.name)
                                   + " WHERE rowid = ?",
                               {rowid});
    return rows.empty() ? SqlValue(nullptr) : rows[0][0];
}

std::vector<std::int64_t> matchingRowids(Database &db, const Table &table, const Caller &caller, const RestQuery &query)
{
    std::vector<SqlValue> binds;
    const std::string visible = visibilitySql(table, caller, binds);
    const std::string where = filtersSql(table, query.filters, binds);
    std::string sql =
        "SELECT rowid FROM " + quoteIdentifier(table.name) + " WHERE (" + visible + ") AND (" + where + ")";
    sql += " ORDER BY " + orderSql(table, query.order);
    std::vector<std::int64_t> rowids;
    for (const auto &row : db.query(sql, binds)) {
        rowids.push_back(std::get<std::int64_t>(row[0]));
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
        std::vector<SqlValue> pageBinds = binds;
        pageBinds.emplace_back(static_cast<std::int64_t>(effectiveLimit));
        pageBinds.emplace_back(static_cast<std::int64_t>(offset));
        const std::string sql = "SELECT " + columnListSql(columns) + from + " ORDER BY " + order + " LIMIT ? OFFSET ?";
        Json rows = Json::array();
        for (const auto &row : db.query(sql, pageBinds)) {
            rows.push_back(rowToJson(columns, row));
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
            if (count == 1) {
                // Room for a page of rows like the first, so that the body is not copied as it grows.
                body.reserve(body.size() * rowids.size() * 5 / 4);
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

HttpReply writeReply(int status, const Json &rows, const RestRequest &request, const Preferences &prefs)
{
    const bool single = wantsSingleObject(request.accept);
    if (single && rows.size() != 1) {
        throw notSingle(rows.size());
    }
    HttpReply reply;
    if (prefs.returning == ReturnPreference::representation) {
        reply = rowsReply(status, rows, single);
    } else {
        reply = HttpReply::empty(request.method == "POST" ? status : 204);
    }
    reply.headers["Content-Range"] = rows.empty() ? "*/*" : "0-" + std::to_string(rows.size() - 1) + "/*";
    if (!prefs.applied.empty()) {
        std::string applied;
        for (const auto &p : prefs.applied) {
            applied += (applied.empty() ? "" : ", ") + p;
        }
        reply.headers["Preference-Applied"] = applied;
    }
    return reply;
}

HttpReply handleInsert(BackendContext &context, const Caller &caller, const Table &table, const RestQuery &query,
                       const RestRequest &request, const Preferences &prefs)
{
    Database &db = *context.db;
    if (!caller.isService() && (table.policy == Policy::publicRead || !caller.isUser())) {
        throw permissionDenied(caller, table, false);
    }
    const Json body = parseBody(request.body);
    std::vector<Json> objects;
    if (body.is_array()) {
        for (const auto &item : body) {
            objects.push_back(item);
        }
    } else {
        objects.push_back(body);
    }
    const bool upsert = prefs.resolution != ResolutionPreference::none;
    std::vector<std::string> conflictColumns = query.onConflict;
    if (upsert && conflictColumns.empty()) {
        conflictColumns = table.uniqueKeys.front();
    }
    if (upsert && !table.hasUniqueKey(conflictColumns)) {
        throw pgError(400, "42P10", "there is no unique or exclusion constraint matching the ON CONFLICT columns");
    }
    const OutputColumns columns = resolveSelect(table, query.select);
    // One object asked for: anything but one row is refused before a write. Otherwise a long write lets other
    // writers in between its rows (see Transaction::breathe).
    const bool single = wantsSingleObject(request.accept);
    if (single && objects.size() != 1) {
        throw notSingle(objects.size());
    }
    Transaction transaction(db);
    std::vector<std::int64_t> rowids;
    bool inserted = false;
    const std::int64_t now = context.nextTimestamp();
    for (const Json &object : objects) {
        if (!single) {
            transaction.breathe();
        }
        std::map<std::string, SqlValue> values = bodyValues(table, object, query.columns);
        checkReferences(db, table, caller, values);
        if (upsert) {
            std::string where;
            std::vector<SqlValue> binds;
            bool complete = true;
            for (const std::string &name : conflictColumns) {
                const auto it = values.find(name);
                if (it == values.end() || std::holds_alternative<std::nullptr_t>(it->second)) {
                    complete = false;
                    break;
                }
                where += (where.empty() ? "" : " AND ") + quoteIdentifier(name) + " = ?";
                binds.push_back(it->second);
            }
            if (complete) {
                const auto existing =
                    db.query("SELECT rowid FROM " + quoteIdentifier(table.name) + " WHERE " + where, binds);
                if (!existing.empty()) {
                    const std::int64_t rowid = std::get<std::int64_t>(existing[0][0]);
                    if (!rowAllowed(db, table, caller, policyValueOf(db, table, rowid))) {
                        throw permissionDenied(caller, table, true);
                    }
                    if (prefs.resolution == ResolutionPreference::ignoreDuplicates) {
                        continue;
                    }
                    if (!table.policyColumn.empty() && values.count(table.policyColumn)
                        && !rowAllowed(db, table, caller, values[table.policyColumn])) {
                        throw permissionDenied(caller, table, true);
                    }
                    try {
                        updateRow(db, table, rowid, values);
                    } catch (const DbError &error) {
                        throw mapDbError(error, table.name);
                    }
                    rowids.push_back(rowid);
                    continue;
                }
            }
        }
        fillDefaults(context, table, values, now);
        if (!table.policyColumn.empty() && !rowAllowed(db, table, caller, values[table.policyColumn])) {
            throw permissionDenied(caller, table, true);
        }
        try {
            rowids.push_back(insertRow(db, table, values));
        } catch (const DbError &error) {
            throw mapDbError(error, table.name);
        }
        inserted = true;
    }
    const Json rows = readRowsByRowid(db, table, columns, rowids);
    HttpReply reply = writeReply(upsert && !inserted && !rowids.empty() ? 200 : 201, rows, request, prefs);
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
    checkReferences(db, table, caller, values);
    const OutputColumns columns = resolveSelect(table, query.select);
    Transaction transaction(db);
    const std::vector<std::int64_t> rowids = matchingRowids(db, table, caller, query);
    const bool single = wantsSingleObject(request.accept);
    if (single && rowids.size() != 1) {
        throw notSingle(rowids.size());
    }
    for (std::int64_t rowid : rowids) {
        if (!single) {
            transaction.breathe();
        }
        try {
            updateRow(db, table, rowid, values);
        } catch (const DbError &error) {
            throw mapDbError(error, table.name);
        }
        if (!table.policyColumn.empty() && values.count(table.policyColumn)
            && !rowAllowed(db, table, caller, policyValueOf(db, table, rowid))) {
            throw permissionDenied(caller, table, true);
        }
    }
    const Json rows = readRowsByRowid(db, table, columns, rowids);
    HttpReply reply = writeReply(200, rows, request, prefs);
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
    Transaction transaction(db);
    const std::vector<std::int64_t> rowids = matchingRowids(db, table, caller, query);
    const Json rows = readRowsByRowid(db, table, columns, rowids);
    // Answered (or refused) before the first row goes; a long delete lets other writers in between its rows.
    HttpReply reply = writeReply(200, rows, request, prefs);
    for (std::int64_t rowid : rowids) {
        transaction.breathe();
        try {
            db.run("DELETE FROM " + quoteIdentifier(table.name) + " WHERE rowid = ?", {rowid});
        } catch (const DbError &error) {
            throw mapDbError(error, table.name);
        }
    }
    transaction.commit();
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
        return handleRead(context, caller, *table, query, request, prefs);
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
