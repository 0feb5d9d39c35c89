/*
 * Describes the REST tables as data and turns values between JSON, query text and the form the
 * database stores. restTables() builds the list once from buildTables() and addConstraints(), and
 * findTable(), Table::column() and the converters work on those constant descriptions. A written
 * JSON value goes through jsonToSql(), which refuses forbidden nulls, converts by column type and
 * then checks limits, with strings for integer, real, boolean, uuid and time columns handed on to
 * textToSql(). sqlToJson() goes the other way for stored values. The CREATE statements in
 * schemaSql() are written by hand, so a column added on one side has to be added on the other.
 */
#include "schema.h"

#include "api_error.h"
#include "crypto.h"
#include "json_input.h"
#include "text_util.h"
#include "time_util.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace backend {

namespace {

// Columns are nullable unless the third argument says otherwise, and carry no default, length
// limit or range until another helper or addConstraints() sets one.
Column col(std::string name, ColumnType type, bool nullable = true)
{
    Column c;
    c.name = std::move(name);
    c.type = type;
    c.nullable = nullable;
    return c;
}

// An explicit null id is refused by jsonToSql() with 23502, since the column is not nullable; the
// default kind marks it as one whose value is to be generated.
Column idColumn()
{
    Column c = col("id", ColumnType::uuid, false);
    c.defaultKind = ColumnDefault::uuid;
    return c;
}

// The default is a kind of its own and not a stored value, because it depends on the moment a row
// is written.
Column nowColumn(std::string name)
{
    Column c = col(std::move(name), ColumnType::timestamp, false);
    c.defaultKind = ColumnDefault::now;
    return c;
}

// Takes the column by value so that a call can wrap col() in place. The value must already be in
// stored form, since nothing here converts it: a boolean as std::int64_t 0 or 1, JSON as its text,
// such as "{}".
Column withDefault(Column c, SqlValue value)
{
    c.defaultKind = ColumnDefault::value;
    c.defaultValue = std::move(value);
    return c;
}

// The reference points into the vectors, so it holds only until a table or column is added;
// addConstraints() uses each one at once.
Column &columnOf(std::vector<Table> &tables, std::string_view table, std::string_view column)
{
    for (Table &t : tables) {
        for (Column &c : t.columns) {
            if (t.name == table && c.name == column) {
                return c;
            }
        }
    }
    // A misspelt name in addConstraints() ends here instead of silently losing a limit. As the
    // constraints are set while restTables() builds its list, the first use of that list fails.
    throw std::logic_error("no column " + std::string(table) + "." + std::string(column));
}

// What the column types alone do not say: value ranges, lengths beyond the default, and references that a caller
// must be able to see.
void addConstraints(std::vector<Table> &tables)
{
    // Both ends are allowed: checkLimits() takes 1 and 5 and refuses 0 and 6 with 23514. The SQL
    // in schemaSql() has no CHECK clause, so this entry is what sets the range.
    columnOf(tables, "feedbacks", "rating").range = std::pair<std::int64_t, std::int64_t>{1, 5};
    // owner_id and restaurant_id get no such entry; the policy of their table already says how
    // those columns relate to the caller.
    columnOf(tables, "feedbacks", "table_id").references = "restaurant_tables";
    columnOf(tables, "user_settings", "selected_restaurant_id").references = "restaurants";
    columnOf(tables, "feedbacks", "comment").maxLength = 10000;
    columnOf(tables, "ai_summaries", "summary_text").maxLength = 200000;
    columnOf(tables, "app_versions", "release_notes").maxLength = 100000;
    for (Table &table : tables) {
        for (Column &column : table.columns) {
            // Matching by name gives a new URL column the limit without an entry of its own:
            // logo_url and download_url by their ending, url_en by its start. It runs last, so it
            // would overwrite a maxLength set above for such a column.
            if (column.name.ends_with("_url") || column.name.starts_with("url_")) {
                column.maxLength = 2048;
            }
        }
    }
}

std::vector<Table> buildTables()
{
    using T = ColumnType;
    std::vector<Table> tables;

    // Each table is filled by position, in the order of the struct: name, columns, unique keys,
    // policy, policy column. Names and nullability have to agree with the CREATE statement of the
    // same table in schemaSql().
    tables.push_back(
        {"restaurants",
         {idColumn(), col("owner_id", T::uuid, false), col("name", T::text, false), col("logo_url", T::text),
          col("settings", T::json), col("locked_at", T::timestamp), nowColumn("created_at"), nowColumn("updated_at")},
         {{"id"}},
         Policy::ownerColumn,
         "owner_id"});

    // Built apart because col() leaves the default kind at none. The token is also listed as a
    // second unique key, so hasUniqueKey() answers true for it as well as for id.
    Column token = col("qr_code_token", T::uuid, false);
    token.defaultKind = ColumnDefault::uuid;
    tables.push_back({"restaurant_tables",
                      {idColumn(), col("restaurant_id", T::uuid, false), col("label", T::text, false), token,
                       nowColumn("created_at")},
                      {{"id"}, {"qr_code_token"}},
                      Policy::viaRestaurant,
                      "restaurant_id"});

    // Keyed by user_id, so a user has at most one row. The SQL declares these columns NOT NULL
    // without a DEFAULT clause, so an insert that leaves one out has to take the default given
    // here.
    tables.push_back(
        {"user_settings",
         {col("user_id", T::uuid, false), withDefault(col("language", T::text, false), std::string("en-US")),
          withDefault(col("newsletter_subscribed", T::boolean, false), std::int64_t{0}),
          withDefault(col("email_weekly_summary", T::boolean, false), std::int64_t{1}),
          withDefault(col("email_critical_alerts", T::boolean, false), std::int64_t{1}),
          withDefault(col("weekly_summary_weekday", T::text, false), std::string("monday")),
          withDefault(col("weekly_summary_time_minutes", T::integer, false), std::int64_t{540}),
          withDefault(col("timezone", T::text, false), std::string()),
          withDefault(col("critical_rating_threshold", T::integer, false), std::int64_t{2}),
          col("selected_restaurant_id", T::uuid), nowColumn("updated_at")},
         {{"user_id"}},
         Policy::ownerColumn,
         "user_id"});

    // build_number is loose: a JSON 7 stays an integer and a JSON "7b" stays text, and the column
    // without a type in schemaSql() keeps either as it is bound.
    tables.push_back(
        {"app_versions",
         {idColumn(), col("platform", T::text, false), col("version", T::text, false), col("build_number", T::loose),
          withDefault(col("is_public", T::boolean, false), std::int64_t{0}), col("released_at", T::timestamp),
          col("release_notes", T::text), col("download_url", T::text), nowColumn("created_at")},
         {{"id"}},
         Policy::publicRead,
         ""});

    // The languages must match the url_ columns of app_urls in schemaSql(), or SQL that names a
    // listed column would fail. "en" becomes "url_en", which addConstraints() later recognises by
    // its start.
    std::vector<Column> urlColumns = {idColumn(), col("key", T::text, false)};
    for (const char *language : {"en", "de", "fr", "es", "it", "nl", "pt", "pl", "tr", "cs", "da", "sv",
                                 "nb", "fi", "el", "hu", "ro", "ru", "uk", "ja", "zh", "ko", "ar"}) {
        urlColumns.push_back(col(std::string("url_") + language, T::text));
    }
    urlColumns.push_back(withDefault(col("is_active", T::boolean, false), std::int64_t{1}));
    urlColumns.push_back(nowColumn("created_at"));
    tables.push_back({"app_urls", urlColumns, {{"id"}}, Policy::publicRead, ""});

    // table_id is nullable because deleting a restaurant table sets it to NULL and keeps the
    // feedback, while restaurant_id is not, as the feedback goes with its restaurant.
    tables.push_back(
        {"feedbacks",
         {idColumn(), col("restaurant_id", T::uuid, false), col("table_id", T::uuid), col("rating", T::integer, false),
          col("comment", T::text), col("ip_hash", T::text), col("tags", T::json), col("negative_tags", T::json),
          col("ai_analysis", T::json), nowColumn("created_at")},
         {{"id"}},
         Policy::viaRestaurant,
         "restaurant_id"});

    // The default is the JSON text of an empty object, so a preset saved without filters reads
    // back through sqlToJson() as an object and not as null.
    tables.push_back({"restaurant_feedback_filter_presets",
                      {idColumn(), col("restaurant_id", T::uuid, false), col("name", T::text),
                       withDefault(col("filters", T::json, false), std::string("{}")), nowColumn("created_at"),
                       nowColumn("updated_at")},
                      {{"id"}},
                      Policy::viaRestaurant,
                      "restaurant_id"});

    // The period is held as two calendar dates in text form, unlike created_at, which is an
    // integer time stamp; avg_rating may be fractional while feedback_count is a whole number.
    tables.push_back({"ai_summaries",
                      {idColumn(), col("restaurant_id", T::uuid, false), col("period_type", T::text, false),
                       col("period_start", T::date, false), col("period_end", T::date, false),
                       col("summary_text", T::text), col("topics", T::json), col("highlights", T::json),
                       col("avg_rating", T::real), col("feedback_count", T::integer), nowColumn("created_at")},
                      {{"id"}},
                      Policy::viaRestaurant,
                      "restaurant_id"});

    // is_default may be null here, unlike the other boolean columns, so code reading a design has
    // three cases to handle.
    tables.push_back({"restaurant_qr_designs",
                      {idColumn(), col("restaurant_id", T::uuid, false), col("name", T::text),
                       withDefault(col("design", T::json, false), std::string("{}")),
                       withDefault(col("is_default", T::boolean), std::int64_t{0}), nowColumn("created_at"),
                       nowColumn("updated_at")},
                      {{"id"}},
                      Policy::viaRestaurant,
                      "restaurant_id"});
    return tables;
}

// The names are PostgreSQL's and go into error messages only. A real column is reported as
// "numeric" and a loose one as "text".
std::string typeName(ColumnType type)
{
    switch (type) {
    case ColumnType::uuid:
        return "uuid";
    case ColumnType::text:
        return "text";
    case ColumnType::integer:
        return "integer";
    case ColumnType::real:
        return "numeric";
    case ColumnType::boolean:
        return "boolean";
    case ColumnType::json:
        return "jsonb";
    case ColumnType::timestamp:
        return "timestamp with time zone";
    case ColumnType::date:
        return "date";
    case ColumnType::loose:
        return "text";
    }
    return "text";
}

// What the hosted database answers for a time stamp or date it cannot take: a text that is no time at all,
// a field no calendar has, or a value beyond the range kept.
ApiError timeTextError(ColumnType type, const std::string &text, TimeTextFault fault)
{
    // A fault still at none also takes the default branch, so a failed parse that gives no reason
    // is reported as bad syntax.
    switch (fault) {
    case TimeTextFault::fieldRange:
        return pgError(400, "22008", "date/time field value out of range: \"" + text + "\"");
    case TimeTextFault::outOfRange:
        return pgError(400, "22008",
                       std::string(type == ColumnType::date ? "date" : "timestamp") + " out of range: \"" + text
                           + "\"");
    default:
        return pgError(400, "22007", "invalid input syntax for type " + typeName(type) + ": \"" + text + "\"");
    }
}

// Picks the code by type: 22007 for time stamps and dates, 22P02 for the rest. For time types it
// is used when no parser has run, such as a JSON number sent to a date column, and so counts as a
// syntax fault.
ApiError invalidInput(const Column &column, const std::string &text)
{
    if (column.type == ColumnType::timestamp || column.type == ColumnType::date) {
        return timeTextError(column.type, text, TimeTextFault::syntax);
    }
    return pgError(400, "22P02", "invalid input syntax for type " + typeName(column.type) + ": \"" + text + "\"");
}

// Reads the whole text as one signed 64-bit number or returns nothing. Overflow and bad syntax
// look the same to the caller; a loose column then keeps such digits as text.
std::optional<std::int64_t> parseInteger(const std::string &text)
{
    if (text.empty()) {
        return std::nullopt;
    }
    std::size_t pos = 0;
    try {
        const long long value = std::stoll(text, &pos);
        // std::stoll stops at the first character it cannot use, so "12a" gives 12 with pos 2 of
        // 3; without this test the rest would be dropped unnoticed.
        if (pos != text.size()) {
            return std::nullopt;
        }
        return value;
    } catch (...) {
        return std::nullopt;
    }
}

// Works like parseInteger() for doubles, with the exceptions of std::stod for unreadable or too
// large numbers turned into an empty result.
std::optional<double> parseReal(const std::string &text)
{
    if (text.empty()) {
        return std::nullopt;
    }
    std::size_t pos = 0;
    try {
        const double value = std::stod(text, &pos);
        // std::stod also reads words such as "inf" and "nan"; they are refused because JSON has no
        // way to write them.
        if (pos != text.size() || !std::isfinite(value)) {
            return std::nullopt;
        }
        return value;
    } catch (...) {
        return std::nullopt;
    }
}

// Unsigned on purpose, so that a JSON number can be compared with it before any conversion to a
// signed type.
constexpr std::uint64_t kMaxInt64 = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());

// Serves two limits: numbers beyond 64 bits found in convertJson() and integers beyond 32 bits
// found in checkLimits().
ApiError outOfRange(const Column &column, const std::string &text)
{
    return pgError(400, "22003", "value \"" + text + "\" is out of range for type " + typeName(column.type));
}

// Counts the bytes that do not continue a UTF-8 sequence, those not of the form 10xxxxxx. "é" is
// stored as two bytes, c3 and a9, and only c3 counts, which gives one character.
std::size_t characterCount(const std::string &text)
{
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xc0) != 0x80; }));
}

// Expects a value that is not null, as jsonToSql() deals with null first, and leaves lengths and
// ranges to checkLimits().
SqlValue convertJson(const Table &table, const Column &column, const Json &value)
{
    // A JSON string yields its bare content, while dump() would add quotes and escapes; other
    // values yield their JSON text, so a number 5 sent to a text column is stored as "5".
    const auto asText = [&]() { return value.is_string() ? value.get<std::string>() : value.dump(); };
    switch (column.type) {
    case ColumnType::json:
        // Stored as JSON text, so a string keeps its quotes here and parses back to a string in
        // sqlToJson().
        return value.dump();
    case ColumnType::text:
        return asText();
    case ColumnType::loose:
        // 9223372036854775808 is one above the largest signed value and would turn negative in the
        // conversion below, so it is refused first.
        if (value.is_number_unsigned() && value.get<std::uint64_t>() > kMaxInt64) {
            throw outOfRange(column, value.dump());
        }
        if (value.is_number_integer()) {
            return value.get<std::int64_t>();
        }
        if (value.is_number()) {
            return value.get<double>();
        }
        if (value.is_boolean()) {
            return static_cast<std::int64_t>(value.get<bool>() ? 1 : 0);
        }
        return asText();
    case ColumnType::integer:
        if (value.is_number_unsigned() && value.get<std::uint64_t>() > kMaxInt64) {
            throw outOfRange(column, value.dump());
        }
        // True for signed and unsigned JSON numbers alike, which is why the unsigned range has to
        // be tested before it.
        if (value.is_number_integer()) {
            return value.get<std::int64_t>();
        }
        if (value.is_number_float()) {
            const double d = value.get<double>();
            // Below 9.0e15 a double still holds whole numbers exactly, as that is less than 2^53,
            // so the cast further down neither overflows nor rounds.
            if (!std::isfinite(d) || std::fabs(d) >= 9.0e15) {
                throw outOfRange(column, value.dump());
            }
            // 3.0 is taken as 3. 3.5 is no string either, so it falls through to the error at the
            // end of this case.
            if (d == std::trunc(d)) {
                return static_cast<std::int64_t>(d);
            }
        }
        if (value.is_string()) {
            return textToSql(table, column, value.get<std::string>());
        }
        throw invalidInput(column, asText());
    case ColumnType::real:
        if (value.is_number()) {
            return value.get<double>();
        }
        if (value.is_string()) {
            return textToSql(table, column, value.get<std::string>());
        }
        throw invalidInput(column, asText());
    case ColumnType::boolean:
        // The JSON number 1 is refused although the string "1" is accepted, because only strings
        // reach the spellings listed in textToSql().
        if (value.is_boolean()) {
            return static_cast<std::int64_t>(value.get<bool>() ? 1 : 0);
        }
        if (value.is_string()) {
            return textToSql(table, column, value.get<std::string>());
        }
        throw invalidInput(column, asText());
    case ColumnType::uuid:
    case ColumnType::timestamp:
    case ColumnType::date:
        // Tested before get<std::string>(), which throws the JSON library's own type error, and
        // not an ApiError, for any other kind of value.
        if (!value.is_string()) {
            throw invalidInput(column, asText());
        }
        return textToSql(table, column, value.get<std::string>());
    }
    return nullptr;
}

// Checks what the column allows beyond its type: lengths, the integer range and check constraints.
void checkLimits(const Table &table, const Column &column, const SqlValue &value)
{
    // Looks at the stored form, not the JSON sent, so a number turned into text is measured as
    // text. Values that are neither text nor integer pass through.
    if (const auto *text = std::get_if<std::string>(&value)) {
        if (column.type == ColumnType::json) {
            // JSON is measured in bytes of its serialised text, not in characters, so "é" counts
            // as two here. A maxLength of 0 means the default limit.
            const std::size_t limit = column.maxLength ? column.maxLength : kDefaultJsonBytes;
            if (text->size() > limit) {
                throw pgError(400, "22001", "value too long for type jsonb",
                              "At most " + std::to_string(limit) + " bytes.");
            }
        } else {
            const std::size_t limit = column.maxLength ? column.maxLength : kDefaultTextLength;
            if (characterCount(*text) > limit) {
                throw pgError(400, "22001", "value too long for type character varying(" + std::to_string(limit) + ")");
            }
        }
    }
    const auto *number = std::get_if<std::int64_t>(&value);
    // Booleans and time stamps are stored as std::int64_t too and must skip the 32-bit test; a
    // time stamp in microseconds would nearly always fail it.
    if (!number || column.type != ColumnType::integer) {
        return;
    }
    // A JSON 3000000000 fits 64 bits and gets through convertJson(), but is refused here with
    // 22003 as beyond a 32-bit integer.
    if (*number < std::numeric_limits<std::int32_t>::min() || *number > std::numeric_limits<std::int32_t>::max()) {
        throw outOfRange(column, std::to_string(*number));
    }
    // Both ends belong to the range. The error names the constraint as table_column_check, for
    // example feedbacks_rating_check for a rating of 6.
    if (column.range && (*number < column.range->first || *number > column.range->second)) {
        throw pgError(400, "23514",
                      "new row for relation \"" + table.name + "\" violates check constraint \"" + table.name + "_"
                          + column.name + "_check\"",
                      "Failing row contains (" + column.name + ")=(" + std::to_string(*number) + ").");
    }
}

} // namespace

// Compares names exactly, case included, and returns null for an unknown one. The pointer lives as
// long as the table's column list is left unchanged.
const Column *Table::column(std::string_view wanted) const
{
    for (const Column &c : columns) {
        if (c.name == wanted) {
            return &c;
        }
    }
    return nullptr;
}

bool Table::hasUniqueKey(const std::vector<std::string> &wanted) const
{
    // Both sides are sorted copies, so the order in which the columns are named does not matter.
    // Repeats do: id named twice does not match the key of id alone.
    auto sortedWanted = wanted;
    std::sort(sortedWanted.begin(), sortedWanted.end());
    // Each key is copied by value because the sort must not disturb the stored one.
    for (auto key : uniqueKeys) {
        std::sort(key.begin(), key.end());
        if (key == sortedWanted) {
            return true;
        }
    }
    return false;
}

const std::vector<Table> &restTables()
{
    // Initialised once, on the first call, and C++ makes other threads wait for it. The
    // constraints are added before the list becomes const, and since it never changes afterwards,
    // pointers from findTable() and Table::column() stay valid while the program runs.
    static const std::vector<Table> tables = [] {
        std::vector<Table> built = buildTables();
        addConstraints(built);
        return built;
    }();
    return tables;
}

// Returns null for a name outside restTables(). Internal tables such as users and sessions are
// created by schemaSql() but are not listed there, so they are not found either.
const Table *findTable(std::string_view name)
{
    for (const Table &t : restTables()) {
        if (t.name == name) {
            return &t;
        }
    }
    return nullptr;
}

std::string quoteIdentifier(std::string_view name)
{
    std::string out = "\"";
    for (char c : name) {
        // A quote inside the name is doubled, as SQL requires, so a"b becomes "a""b" and cannot
        // end the identifier early.
        if (c == '"') {
            out += '"';
        }
        out += c;
    }
    return out + "\"";
}

// Every column that names a row of another table leads an index, so that deleting the named row (and its ON DELETE
// action) finds the rows that name it without reading every owner's rows of the table under the write lock.
std::string schemaSql()
{
    // The statements can be run again on an existing database, but IF NOT EXISTS leaves an
    // existing table as it is, so editing a column here does not change tables already created.
    // The two triggers keep an id listed in restaurant_purges from being used by a restaurant
    // again, and raise the text SQLite uses for a duplicate key, so code that reads the message
    // sees an ordinary conflict. The index on feedbacks starts with restaurant_id and continues
    // with created_at and id, which serves one restaurant's feed in time order.
    return R"SQL(
CREATE TABLE IF NOT EXISTS users (
  id TEXT PRIMARY KEY NOT NULL,
  email TEXT NOT NULL UNIQUE,
  encrypted_password TEXT,
  email_confirmed_at INTEGER,
  confirmation_sent_at INTEGER,
  recovery_sent_at INTEGER,
  email_change_sent_at INTEGER,
  new_email TEXT,
  last_sign_in_at INTEGER,
  user_metadata TEXT NOT NULL DEFAULT '{}',
  created_at INTEGER NOT NULL,
  updated_at INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS sessions (
  id TEXT PRIMARY KEY NOT NULL,
  user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  created_at INTEGER NOT NULL,
  refreshed_at INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS sessions_user ON sessions(user_id);
CREATE TABLE IF NOT EXISTS refresh_tokens (
  token_hash TEXT PRIMARY KEY NOT NULL,
  session_id TEXT NOT NULL REFERENCES sessions(id) ON DELETE CASCADE,
  revoked_at INTEGER,
  created_at INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS refresh_tokens_session ON refresh_tokens(session_id);
CREATE TABLE IF NOT EXISTS one_time_tokens (
  token_hash TEXT PRIMARY KEY NOT NULL,
  user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  kind TEXT NOT NULL,
  payload TEXT,
  flow_state_id TEXT,
  created_at INTEGER NOT NULL,
  expires_at INTEGER NOT NULL,
  used_at INTEGER
);
CREATE INDEX IF NOT EXISTS one_time_tokens_user ON one_time_tokens(user_id);
CREATE TABLE IF NOT EXISTS flow_states (
  id TEXT PRIMARY KEY NOT NULL,
  user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  code_challenge TEXT NOT NULL,
  code_challenge_method TEXT NOT NULL,
  auth_code TEXT UNIQUE,
  created_at INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS flow_states_user ON flow_states(user_id);
CREATE TABLE IF NOT EXISTS restaurants (
  id TEXT PRIMARY KEY NOT NULL,
  owner_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  name TEXT NOT NULL,
  logo_url TEXT,
  settings TEXT,
  locked_at INTEGER,
  created_at INTEGER NOT NULL,
  updated_at INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS restaurants_owner ON restaurants(owner_id);
CREATE TABLE IF NOT EXISTS restaurant_tables (
  id TEXT PRIMARY KEY NOT NULL,
  restaurant_id TEXT NOT NULL REFERENCES restaurants(id) ON DELETE CASCADE,
  label TEXT NOT NULL,
  qr_code_token TEXT NOT NULL UNIQUE,
  created_at INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS restaurant_tables_restaurant ON restaurant_tables(restaurant_id);
CREATE TABLE IF NOT EXISTS user_settings (
  user_id TEXT PRIMARY KEY NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  language TEXT NOT NULL,
  newsletter_subscribed INTEGER NOT NULL,
  email_weekly_summary INTEGER NOT NULL,
  email_critical_alerts INTEGER NOT NULL,
  weekly_summary_weekday TEXT NOT NULL,
  weekly_summary_time_minutes INTEGER NOT NULL,
  timezone TEXT NOT NULL,
  critical_rating_threshold INTEGER NOT NULL,
  selected_restaurant_id TEXT REFERENCES restaurants(id) ON DELETE SET NULL,
  updated_at INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS user_settings_selected_restaurant ON user_settings(selected_restaurant_id);
CREATE TABLE IF NOT EXISTS app_versions (
  id TEXT PRIMARY KEY NOT NULL,
  platform TEXT NOT NULL,
  version TEXT NOT NULL,
  build_number,
  is_public INTEGER NOT NULL,
  released_at INTEGER,
  release_notes TEXT,
  download_url TEXT,
  created_at INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS app_urls (
  id TEXT PRIMARY KEY NOT NULL,
  key TEXT NOT NULL,
  url_en TEXT, url_de TEXT, url_fr TEXT, url_es TEXT, url_it TEXT, url_nl TEXT, url_pt TEXT, url_pl TEXT,
  url_tr TEXT, url_cs TEXT, url_da TEXT, url_sv TEXT, url_nb TEXT, url_fi TEXT, url_el TEXT, url_hu TEXT,
  url_ro TEXT, url_ru TEXT, url_uk TEXT, url_ja TEXT, url_zh TEXT, url_ko TEXT, url_ar TEXT,
  is_active INTEGER NOT NULL,
  created_at INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS feedbacks (
  id TEXT PRIMARY KEY NOT NULL,
  restaurant_id TEXT NOT NULL REFERENCES restaurants(id) ON DELETE CASCADE,
  table_id TEXT REFERENCES restaurant_tables(id) ON DELETE SET NULL,
  rating INTEGER NOT NULL,
  comment TEXT,
  ip_hash TEXT,
  tags TEXT,
  negative_tags TEXT,
  ai_analysis TEXT,
  created_at INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS feedbacks_restaurant_created ON feedbacks(restaurant_id, created_at, id);
CREATE INDEX IF NOT EXISTS feedbacks_table ON feedbacks(table_id);
CREATE TABLE IF NOT EXISTS restaurant_feedback_filter_presets (
  id TEXT PRIMARY KEY NOT NULL,
  restaurant_id TEXT NOT NULL REFERENCES restaurants(id) ON DELETE CASCADE,
  name TEXT,
  filters TEXT NOT NULL,
  created_at INTEGER NOT NULL,
  updated_at INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS filter_presets_restaurant ON restaurant_feedback_filter_presets(restaurant_id);
CREATE TABLE IF NOT EXISTS ai_summaries (
  id TEXT PRIMARY KEY NOT NULL,
  restaurant_id TEXT NOT NULL REFERENCES restaurants(id) ON DELETE CASCADE,
  period_type TEXT NOT NULL,
  period_start TEXT NOT NULL,
  period_end TEXT NOT NULL,
  summary_text TEXT,
  topics TEXT,
  highlights TEXT,
  avg_rating REAL,
  feedback_count INTEGER,
  created_at INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS ai_summaries_restaurant ON ai_summaries(restaurant_id);
CREATE TABLE IF NOT EXISTS summary_weeks_written (
  restaurant_id TEXT NOT NULL REFERENCES restaurants(id) ON DELETE CASCADE,
  period_start TEXT NOT NULL,
  PRIMARY KEY (restaurant_id, period_start)
);
CREATE TABLE IF NOT EXISTS restaurant_qr_designs (
  id TEXT PRIMARY KEY NOT NULL,
  restaurant_id TEXT NOT NULL REFERENCES restaurants(id) ON DELETE CASCADE,
  name TEXT,
  design TEXT NOT NULL,
  is_default INTEGER,
  created_at INTEGER NOT NULL,
  updated_at INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS qr_designs_restaurant ON restaurant_qr_designs(restaurant_id);
CREATE TABLE IF NOT EXISTS restaurant_purges (
  id TEXT PRIMARY KEY NOT NULL
);
CREATE TRIGGER IF NOT EXISTS restaurants_insert_purged_id BEFORE INSERT ON restaurants
  WHEN EXISTS (SELECT 1 FROM restaurant_purges WHERE id = NEW.id)
  BEGIN SELECT RAISE(ABORT, 'UNIQUE constraint failed: restaurants.id'); END;
CREATE TRIGGER IF NOT EXISTS restaurants_update_purged_id BEFORE UPDATE OF id ON restaurants
  WHEN EXISTS (SELECT 1 FROM restaurant_purges WHERE id = NEW.id)
  BEGIN SELECT RAISE(ABORT, 'UNIQUE constraint failed: restaurants.id'); END;
CREATE TABLE IF NOT EXISTS issue_theme_cache (
  restaurant_id TEXT NOT NULL REFERENCES restaurants(id) ON DELETE CASCADE,
  period TEXT NOT NULL,
  category TEXT NOT NULL,
  fingerprint TEXT NOT NULL,
  headline TEXT NOT NULL,
  description TEXT NOT NULL,
  created_at INTEGER NOT NULL,
  PRIMARY KEY (restaurant_id, period, category, fingerprint)
);
)SQL";
}

SqlValue jsonToSql(const Table &table, const Column &column, const Json &value)
{
    // A JSON null becomes SQL NULL in every column type, json columns included, where it is not
    // stored as the text null.
    if (value.is_null()) {
        if (!column.nullable) {
            throw pgError(400, "23502",
                          "null value in column \"" + column.name + "\" of relation \"" + table.name
                              + "\" violates not-null constraint");
        }
        return nullptr;
    }
    // The order matters: limits apply to the converted value, so a rating sent as the string "6"
    // first becomes the integer 6 and then fails the range with 23514.
    SqlValue converted = convertJson(table, column, value);
    checkLimits(table, column, converted);
    return converted;
}

// Converts by type alone and leaves lengths and ranges unchecked; jsonToSql() adds those checks
// for written values. The table is not needed, so the parameter has no name.
SqlValue textToSql(const Table &, const Column &column, const std::string &text)
{
    switch (column.type) {
    case ColumnType::text:
    case ColumnType::json:
        return text;
    case ColumnType::loose:
        // Text that is wholly an integer becomes one, so "7" is compared as a number, while
        // "1.3.0" stays text.
        if (const auto i = parseInteger(text)) {
            return *i;
        }
        return text;
    case ColumnType::uuid:
        // Uses the form that canonicalUuid() returns and not the caller's spelling, because the
        // ids are compared as text.
        if (const auto uuid = crypto::canonicalUuid(text)) {
            return *uuid;
        }
        throw invalidInput(column, text);
    case ColumnType::integer:
        if (const auto i = parseInteger(text)) {
            return *i;
        }
        throw invalidInput(column, text);
    case ColumnType::real:
        if (const auto d = parseReal(text)) {
            return *d;
        }
        throw invalidInput(column, text);
    case ColumnType::boolean: {
        // Lower-cased first, so "TRUE" and "Yes" count too. The result is the integer 1 or 0 that
        // boolean columns hold; an unlisted word, or an empty text, is an error and not false.
        const std::string l = lowerText(text);
        if (l == "true" || l == "t" || l == "1" || l == "yes" || l == "on") {
            return std::int64_t{1};
        }
        if (l == "false" || l == "f" || l == "0" || l == "no" || l == "off") {
            return std::int64_t{0};
        }
        throw invalidInput(column, text);
    }
    case ColumnType::timestamp:
        return timestampFromText(text);
    case ColumnType::date: {
        TimeTextFault fault = TimeTextFault::none;
        // The date is parsed to a day number and written out again, so one day has one spelling
        // and comparing the stored texts also orders them by date.
        if (const auto days = parseDate(text, fault)) {
            return formatDate(*days);
        }
        throw timeTextError(column.type, text, fault);
    }
    }
    return text;
}

std::int64_t timestampFromText(const std::string &text)
{
    // The parser reports through this variable why it failed, and timeTextError() picks 22007 or
    // 22008 from it.
    TimeTextFault fault = TimeTextFault::none;
    if (const auto micros = parseTimestamp(text, fault)) {
        return *micros;
    }
    throw timeTextError(ColumnType::timestamp, text, fault);
}

Json sqlToJson(const Column &column, const SqlValue &value)
{
    // Handled before the type is looked at, so the branches below need not expect a null.
    if (std::holds_alternative<std::nullptr_t>(value)) {
        return nullptr;
    }
    switch (column.type) {
    case ColumnType::json: {
        const auto *text = std::get_if<std::string>(&value);
        // A json column holding something other than text yields null instead of an error, so one
        // odd value does not fail the whole answer.
        if (!text) {
            return nullptr;
        }
        JsonInput parsed = parseJsonInput(*text);
        // Text that does not parse as JSON is sent as a plain JSON string, so the reader still
        // sees what is stored.
        return parsed.value ? std::move(*parsed.value) : Json(*text);
    }
    case ColumnType::boolean:
        if (const auto *i = std::get_if<std::int64_t>(&value)) {
            // Any integer other than 0 reads as true, not just 1.
            return *i != 0;
        }
        return nullptr;
    case ColumnType::timestamp:
        if (const auto *i = std::get_if<std::int64_t>(&value)) {
            return formatTimestamp(*i);
        }
        return nullptr;
    default:
        break;
    }
    if (const auto *i = std::get_if<std::int64_t>(&value)) {
        // A whole number in a real column is sent as a floating-point value, so an average of 4
        // appears as 4.0 like its neighbours.
        if (column.type == ColumnType::real) {
            return static_cast<double>(*i);
        }
        return *i;
    }
    if (const auto *d = std::get_if<double>(&value)) {
        return *d;
    }
    // Text is what remains at this point; std::get throws if the value holds anything else.
    return std::get<std::string>(value);
}

} // namespace backend
