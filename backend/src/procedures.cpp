/*
 * Runs database procedures called by name with a JSON object of parameters. handleProcedure reads
 * the body, finds the name in its table, checks the parameter names and then the caller, and only
 * then runs the matching function. Those functions check the values they are given before they
 * write. The ones that write test ownership inside the same transaction as their writes, so a
 * refusal leaves nothing changed. For a restaurant that is not the caller's, the feed answers with
 * an empty page and the writing procedures with an error.
 */
#include "procedures.h"

#include "api_error.h"
#include "crypto.h"
#include "feedback_rules.h"
#include "json_input.h"
#include "rest_service.h"
#include "rest_sql.h"
#include "restaurant_purge.h"
#include "schema.h"
#include "statement_deadline.h"
#include "time_util.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <set>

namespace backend {

namespace {

struct Signature {
    std::vector<std::string> required;
    std::vector<std::string> optional;
};

// The body must name only known parameters and all required ones, as the function lookup demands.
void checkSignature(const std::string &name, const Json &body, const Signature &signature)
{
    std::set<std::string> known(signature.required.begin(), signature.required.end());
    known.insert(signature.optional.begin(), signature.optional.end());
    bool matches = body.is_object();
    if (matches) {
        for (const auto &[key, value] : body.items()) {
            matches = matches && known.count(key);
        }
        // Presence is all that counts here: {"p_restaurant_id": null} passes and is refused later
        // by requiredUuid.
        for (const auto &key : signature.required) {
            matches = matches && body.contains(key);
        }
    }
    if (!matches) {
        std::string keys;
        if (body.is_object()) {
            std::vector<std::string> names;
            for (const auto &[key, value] : body.items()) {
                names.push_back(key);
            }
            std::sort(names.begin(), names.end());
            for (const auto &n : names) {
                keys += (keys.empty() ? "" : ", ") + n;
            }
        }
        throw pgError(404, "PGRST202",
                      "Could not find the function public." + name + "(" + keys + ") in the schema cache", nullptr,
                      "Perhaps you meant to call a function with other parameters");
    }
}

// A missing key and an explicit null mean the same, no value. Anything else that is not text is
// refused and not converted: 5 does not become "5".
std::optional<std::string> optionalText(const Json &body, const std::string &key)
{
    if (!body.contains(key) || body[key].is_null()) {
        return std::nullopt;
    }
    if (!body[key].is_string()) {
        throw pgError(400, "22P02", "invalid input syntax for parameter " + key + ": \"" + body[key].dump() + "\"");
    }
    return body[key].get<std::string>();
}

// Returns the canonical spelling, which the queries then compare with stored ids. Missing and null
// fail here as well, with "null" in the message.
std::string requiredUuid(const Json &body, const std::string &key)
{
    const auto text = optionalText(body, key);
    const auto uuid = text ? crypto::canonicalUuid(*text) : std::nullopt;
    if (!uuid) {
        throw pgError(400, "22P02",
                      "invalid input syntax for type uuid: \"" + (text ? *text : std::string("null")) + "\"");
    }
    return *uuid;
}

// Null has to be caught before requiredUuid, which would refuse it; a text that is no UUID still
// fails.
std::optional<std::string> optionalUuid(const Json &body, const std::string &key)
{
    if (!body.contains(key) || body[key].is_null()) {
        return std::nullopt;
    }
    return requiredUuid(body, key);
}

std::optional<std::int64_t> optionalInteger(const Json &body, const std::string &key)
{
    if (!body.contains(key) || body[key].is_null()) {
        return std::nullopt;
    }
    const Json &value = body[key];
    if (value.is_number_integer()) {
        return value.get<std::int64_t>();
    }
    if (value.is_number_float()
        && value.get<double>() == static_cast<double>(static_cast<std::int64_t>(value.get<double>()))) {
        return static_cast<std::int64_t>(value.get<double>());
    }
    throw pgError(400, "22P02", "invalid input syntax for type integer: \"" + value.dump() + "\"");
}

std::optional<std::int64_t> optionalTimestamp(const Json &body, const std::string &key)
{
    const auto text = optionalText(body, key);
    if (!text) {
        return std::nullopt;
    }
    return timestampFromText(*text);
}

void requireUser(const Caller &caller, const std::string &name)
{
    if (!caller.isUser() && !caller.isService()) {
        throw pgError(401, "42501", "permission denied for function " + name);
    }
}

// For the service it is enough that the restaurant exists; for a user the owner must match too.
bool ownsRestaurant(Database &db, const Caller &caller, const std::string &restaurantId)
{
    if (caller.isService()) {
        return !db.query("SELECT 1 FROM restaurants WHERE id = ?", {restaurantId}).empty();
    }
    return !db.query("SELECT 1 FROM restaurants WHERE id = ? AND owner_id = ?", {restaurantId, caller.userId}).empty();
}

// One message covers both a restaurant that does not exist and one that belongs to somebody else,
// so the reply does not tell which it was.
void requireOwnership(Database &db, const Caller &caller, const std::string &restaurantId)
{
    if (!ownsRestaurant(db, caller, restaurantId)) {
        throw pgError(400, "P0001", "Restaurant not found or not owned by the caller");
    }
}

// `where` and `order` go into the statement as they are, so they must be fixed text from the code,
// with outside values passed through `binds`. The table name must be one findTable knows.
Json rowsOf(Database &db, const std::string &tableName, const std::string &where, const std::vector<SqlValue> &binds,
            const std::string &order = "rowid")
{
    const Table &table = *findTable(tableName);
    const OutputColumns columns = resolveSelect(table, {});
    Json rows = Json::array();
    for (const auto &row : db.query("SELECT " + columnListSql(columns) + " FROM " + quoteIdentifier(table.name)
                                        + " WHERE " + where + " ORDER BY " + order,
                                    binds)) {
        rows.push_back(rowToJson(columns, row));
    }
    return rows;
}

// Serves one page of feedback, newest first, continuing after the row named by the cursor. SQL
// handles restaurant, time, rating and table; matchesScope decides category and scope row by row.
// The page size is therefore counted in code: a LIMIT would count rows that are dropped
// afterwards.
HttpReply feedPage(BackendContext &context, const Caller &caller, const Json &body)
{
    Database &db = *context.db;
    const std::string restaurantId = requiredUuid(body, "p_restaurant_id");
    const auto category = optionalText(body, "p_category");
    if (category && !isCategory(*category)) {
        throw pgError(400, "P0001", "Unknown category: " + *category);
    }
    const std::string scope = optionalText(body, "p_polarity_scope").value_or("all");
    if (!isScope(scope)) {
        throw pgError(400, "P0001", "Unknown polarity scope: " + scope);
    }
    const auto rating = optionalInteger(body, "p_rating");
    if (rating && (*rating < 1 || *rating > 5)) {
        throw pgError(400, "P0001", "Rating must be between 1 and 5");
    }
    const auto tableId = optionalUuid(body, "p_table_id");
    const auto since = optionalTimestamp(body, "p_since");
    const auto cursorAt = optionalTimestamp(body, "p_cursor_created_at");
    const auto cursorId = optionalText(body, "p_cursor_id");
    // Rows of the same moment cannot be told apart by time alone, and an id alone has no place in
    // the order, so half a cursor is refused.
    if (cursorAt.has_value() != cursorId.has_value()) {
        throw pgError(400, "P0001", "p_cursor_created_at and p_cursor_id go together");
    }
    const std::int64_t limit = optionalInteger(body, "p_limit").value_or(20);
    if (limit < 0) {
        throw pgError(400, "P0001", "p_limit must not be negative");
    }
    Json rows = Json::array();
    // This stands after the checks, so wrong parameters are reported whether or not the restaurant
    // is the caller's.
    if (!ownsRestaurant(db, caller, restaurantId) || limit == 0) {
        return HttpReply::json(200, rows);
    }
    // Conditions and values grow side by side. The question marks are filled in order, so each
    // added condition has to append its values at the same step.
    std::string where = "restaurant_id = ?";
    std::vector<SqlValue> binds{restaurantId};
    if (since) {
        where += " AND created_at >= ?";
        binds.emplace_back(*since);
    }
    if (rating) {
        where += " AND rating = ?";
        binds.emplace_back(*rating);
    }
    if (tableId) {
        where += " AND table_id = ?";
        binds.emplace_back(*tableId);
    }
    // Keeps the rows that come after the cursor in the order of the statement below. With the
    // cursor at (100, "m"), rows (99, "z") and (100, "c") qualify, while (100, "m") itself and
    // (100, "p") do not. Newly added feedback does not shift the pages, as it would with an
    // offset.
    if (cursorAt) {
        where += " AND (created_at < ? OR (created_at = ? AND id < ?))";
        binds.emplace_back(*cursorAt);
        binds.emplace_back(*cursorAt);
        binds.emplace_back(*cursorId);
    }
    const Table &table = *findTable("feedbacks");
    const OutputColumns columns = resolveSelect(table, {});
    // The columns for the rules come first and those for the reply after them, which the split
    // below relies on. The sort must match the cursor condition, or pages would repeat or skip
    // rows.
    Statement statement(db.handle(), "SELECT " + std::string(feedbackColumnsSql()) + ", " + columnListSql(columns)
                                         + " FROM feedbacks WHERE " + where + " ORDER BY created_at DESC, id DESC");
    statement.bindAll(binds);
    // Has to equal the number of columns in feedbackColumnsSql(); otherwise rule values and reply
    // values would be cut in the wrong place.
    const std::size_t ruleColumns = 9;
    // A scope that few rows match reads many to fill a page: within the statement time bound.
    const StatementDeadline deadline(db, std::chrono::milliseconds(context.config.statementTimeoutMs));
    // The page size is tested before step(), so a full page reads no further row. A p_limit of
    // 5000 is cut to 1000 without an error.
    while (static_cast<std::int64_t>(rows.size()) < std::min<std::int64_t>(limit, 1000) && statement.step()) {
        // Checked for each row read, also those the scope then drops, since they bring the page no
        // nearer to its limit.
        deadline.check();
        std::vector<SqlValue> values;
        for (int i = 0; i < statement.columnCount(); ++i) {
            values.push_back(statement.column(i));
        }
        const FeedbackRow row = readFeedbackRow(std::vector<SqlValue>(values.begin(), values.begin() + ruleColumns));
        if (!matchesScope(row, category, scope)) {
            continue;
        }
        rows.push_back(rowToJson(columns, std::vector<SqlValue>(values.begin() + ruleColumns, values.end())));
    }
    return HttpReply::json(200, rows);
}

// Foreign keys are off in the transaction because the rows that refer to the restaurant outlive it
// until the purge reaches them.
HttpReply deleteRestaurant(BackendContext &context, const Caller &caller, const Json &body)
{
    Database &db = *context.db;
    const std::string restaurantId = requiredUuid(body, "p_restaurant_id");
    // No billing exists here; reconciling it is a no-op. The restaurant goes at once; its tables, feedback, presets,
    // summaries and designs are purged behind it (see RestaurantPurge), and a selection pointing at it is cleared.
    Transaction transaction(db, Transaction::ForeignKeys::off);
    requireOwnership(db, caller, restaurantId);
    if (caller.isService()) {
        RestaurantPurge::removeRestaurants(db, "id = ?", {restaurantId});
    } else {
        RestaurantPurge::removeRestaurants(db, "id = ? AND owner_id = ?", {restaurantId, caller.userId});
    }
    transaction.commit();
    // Woken after the commit, so the purge does not start on a removal that could still be undone.
    context.purge.wake();
    return HttpReply::empty(204);
}

// The most tables one call creates: as many as the console's dialog lets an owner ask for at once.
constexpr std::size_t kMaxLabelsPerCall = 100;

// Creates one table for each label, all or none. Labels are checked and converted before the
// transaction starts, so a bad one is refused before anything is written.
HttpReply createTablesBulk(BackendContext &context, const Caller &caller, const Json &body, const std::string &accept)
{
    Database &db = *context.db;
    const std::string restaurantId = requiredUuid(body, "p_restaurant_id");
    const Json labels = body.contains("p_labels") ? body["p_labels"] : Json::array();
    if (!labels.is_array()) {
        throw pgError(400, "22P02", "malformed array literal: \"" + dumpJson(labels).substr(0, 200) + "\"");
    }
    if (labels.size() > kMaxLabelsPerCall) {
        throw pgError(400, "P0001", "At most " + std::to_string(kMaxLabelsPerCall) + " tables can be created at once");
    }
    const Table &tables = *findTable("restaurant_tables");
    std::vector<SqlValue> values;
    for (const Json &label : labels) {
        if (!label.is_string()) {
            throw pgError(400, "22P02", "malformed array literal: \"" + dumpJson(labels).substr(0, 200) + "\"");
        }
        values.push_back(jsonToSql(tables, *tables.column("label"), label));
    }
    std::vector<std::vector<SqlValue>> newTables;
    for (const SqlValue &label : values) {
        // The order follows the column list of the INSERT below. The two UUIDs are independent:
        // the first is the row's id, the second its qr_code_token.
        newTables.push_back({crypto::uuidV4(), restaurantId, label, crypto::uuidV4(), context.nextTimestamp()});
    }
    Transaction transaction(db);
    requireOwnership(db, caller, restaurantId);
    std::vector<std::string> ids;
    Statement insert(db.handle(), "INSERT INTO restaurant_tables (id, restaurant_id, label, qr_code_token, created_at) "
                                  "VALUES (?, ?, ?, ?, ?)");
    // One prepared statement serves all rows. SQLite refuses new values on a statement in
    // progress, hence the reset before binding; the one after the step ends the statement before
    // the commit.
    for (const auto &table : newTables) {
        insert.reset();
        insert.bindAll(table);
        insert.step();
        insert.reset();
        ids.push_back(std::get<std::string>(table[0]));
    }
    Json rows = Json::array();
    // Read back one id at a time, so the reply lists the tables in the order of the labels.
    for (const std::string &id : ids) {
        for (const Json &row : rowsOf(db, "restaurant_tables", "id = ?", {id})) {
            rows.push_back(row);
        }
    }
    // Answered before the commit: a reply that cannot be given (one object asked for, several rows made) keeps
    // nothing.
    HttpReply reply = rowsReply(200, rows, wantsSingleObject(accept));
    transaction.commit();
    return reply;
}

// Updates a design or creates one. A given id must exist for this restaurant; without an id the
// current default is reused if that was asked for; otherwise a new row is made.
HttpReply upsertQrDesign(BackendContext &context, const Caller &caller, const Json &body, const std::string &accept)
{
    Database &db = *context.db;
    const std::string restaurantId = requiredUuid(body, "p_restaurant_id");
    auto designId = optionalUuid(body, "p_design_id");
    const auto name = optionalText(body, "p_name");
    const Json design = body.contains("p_design") ? body["p_design"] : Json::object();
    if (!design.is_object()) {
        throw pgError(400, "22P02", "p_design must be a JSON object");
    }
    // The column limits hold here as for a write through the table interface.
    const Table &designs = *findTable("restaurant_qr_designs");
    // Without a name NULL is stored, and an update then clears the name the design had before.
    const SqlValue storedName = name ? jsonToSql(designs, *designs.column("name"), *name) : SqlValue(nullptr);
    const SqlValue storedDesign = jsonToSql(designs, *designs.column("design"), design);
    // Unlike the other parameters, a flag of the wrong type is not refused: the text "true" or the
    // number 1 counts as false.
    const bool makeDefault =
        body.contains("p_is_default") && body["p_is_default"].is_boolean() && body["p_is_default"].get<bool>();
    const bool reuseDefault = body.contains("p_reuse_default_when_missing")
                              && body["p_reuse_default_when_missing"].is_boolean()
                              && body["p_reuse_default_when_missing"].get<bool>();
    Transaction transaction(db);
    requireOwnership(db, caller, restaurantId);
    const std::int64_t now = context.nextTimestamp();
    if (designId) {
        // A design id of another restaurant must never be overwritten through this one.
        if (db.query("SELECT 1 FROM restaurant_qr_designs WHERE id = ? AND restaurant_id = ?",
                     {*designId, restaurantId})
                .empty()) {
            throw pgError(400, "P0001", "QR design not found for this restaurant");
        }
    } else if (reuseDefault) {
        // Finding no default leaves designId empty, which leads to the insert. Should several be
        // marked, the oldest is taken.
        const auto rows = db.query("SELECT id FROM restaurant_qr_designs WHERE restaurant_id = ? AND is_default = 1 "
                                   "ORDER BY created_at LIMIT 1",
                                   {restaurantId});
        if (!rows.empty()) {
            designId = std::get<std::string>(rows[0][0]);
        }
    }
    // The old default is cleared before the new one is set, so the restaurant is not left with
    // two. A design that is already the default loses the mark here and gets it back in the
    // update.
    if (makeDefault) {
        db.run("UPDATE restaurant_qr_designs SET is_default = 0 WHERE restaurant_id = ? AND is_default = 1",
               {restaurantId});
    }
    if (designId) {
        // p_is_default can set the mark but not remove it: with 0 the CASE keeps the value the row
        // has.
        db.run("UPDATE restaurant_qr_designs SET name = ?, design = ?, is_default = CASE WHEN ? THEN 1 ELSE is_default "
               "END, "
               "updated_at = ? WHERE id = ? AND restaurant_id = ?",
               {storedName, storedDesign, std::int64_t{makeDefault ? 1 : 0}, now, *designId, restaurantId});
    } else {
        designId = crypto::uuidV4();
        db.run(
            "INSERT INTO restaurant_qr_designs (id, restaurant_id, name, design, is_default, created_at, updated_at) "
            "VALUES (?, ?, ?, ?, ?, ?, ?)",
            {*designId, restaurantId, storedName, storedDesign, std::int64_t{makeDefault ? 1 : 0}, now, now});
    }
    const Json rows = rowsOf(db, "restaurant_qr_designs", "id = ?", {*designId});
    transaction.commit();
    (void)accept;
    // The body is the object itself, not an array with one row, whatever `accept` asks for; only
    // the content type changes.
    HttpReply reply = HttpReply::json(200, rows.at(0));
    if (wantsSingleObject(accept)) {
        reply.contentType = "application/vnd.pgrst.object+json; charset=utf-8";
    }
    return reply;
}

// A design that is not there, or belongs to another restaurant, also answers 204 with nothing
// deleted, so a repeated call gets the same reply.
HttpReply deleteQrDesign(BackendContext &context, const Caller &caller, const Json &body)
{
    Database &db = *context.db;
    const std::string restaurantId = requiredUuid(body, "p_restaurant_id");
    const std::string designId = requiredUuid(body, "p_design_id");
    Transaction transaction(db);
    requireOwnership(db, caller, restaurantId);
    db.run("DELETE FROM restaurant_qr_designs WHERE id = ? AND restaurant_id = ?", {designId, restaurantId});
    transaction.commit();
    return HttpReply::empty(204);
}

} // namespace

HttpReply handleProcedure(BackendContext &context, const Caller &caller, const std::string &name,
                          const std::string &body, const std::string &accept)
{
    // An empty body counts as {}, which then fails in checkSignature, as each procedure has a
    // required parameter.
    Json input = Json::object();
    if (!body.empty()) {
        JsonInput parsed = parseJsonInput(body);
        if (!parsed.value) {
            throw pgError(400, "PGRST102", "Empty or invalid json", parsed.problem);
        }
        input = std::move(*parsed.value);
    }
    struct Entry {
        const char *name;
        Signature signature;
        std::function<HttpReply(const Json &)> run;
    };
    // The functions capture this call's arguments by reference, so the table is built anew for
    // each call and must not outlive it.
    const std::vector<Entry> procedures = {
        {"feedback_feed_page",
         {{"p_restaurant_id"},
          {"p_category", "p_polarity_scope", "p_rating", "p_table_id", "p_since", "p_cursor_created_at", "p_cursor_id",
           "p_limit"}},
         [&](const Json &b) { return feedPage(context, caller, b); }},
        {"delete_restaurant_with_billing_reconcile",
         {{"p_restaurant_id"}, {}},
         [&](const Json &b) { return deleteRestaurant(context, caller, b); }},
        {"create_restaurant_tables_bulk",
         {{"p_restaurant_id", "p_labels"}, {}},
         [&](const Json &b) { return createTablesBulk(context, caller, b, accept); }},
        {"upsert_restaurant_qr_design",
         {{"p_restaurant_id", "p_design"}, {"p_design_id", "p_name", "p_is_default", "p_reuse_default_when_missing"}},
         [&](const Json &b) { return upsertQrDesign(context, caller, b, accept); }},
        {"delete_restaurant_qr_design",
         {{"p_restaurant_id", "p_design_id"}, {}},
         [&](const Json &b) { return deleteQrDesign(context, caller, b); }},
    };
    for (const Entry &entry : procedures) {
        if (name == entry.name) {
            // Names are checked before rights: a call without a sign-in but with a wrong parameter
            // gets the 404, not the 401.
            checkSignature(name, input, entry.signature);
            requireUser(caller, name);
            try {
                HttpReply reply = entry.run(input);
                // Makes one object of the feed's array when the caller asked for that. The design
                // reply is an object already and passes through. Parsing without exceptions gives
                // a discarded value on failure, which is not an array either.
                if (wantsSingleObject(accept) && reply.status == 200) {
                    const Json parsed = Json::parse(reply.body, nullptr, false);
                    if (parsed.is_array()) {
                        return rowsReply(200, parsed, true);
                    }
                }
                return reply;
            } catch (const DbError &error) {
                throw mapDbError(error, name);
            }
        }
    }
    // No entry has this name. The comparison is exact, so another letter case ends here too.
    throw pgError(404, "PGRST202", "Could not find the function public." + name + " in the schema cache");
}

} // namespace backend
