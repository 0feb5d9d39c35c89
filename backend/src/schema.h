#pragma once

#include "database.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The whitelist of tables and columns served under /rest/v1. No table or column name reaches SQL text
// unless it is found here.
namespace backend {

using Json = nlohmann::ordered_json;

enum class ColumnType {
    uuid,
    text,
    integer,
    real,
    boolean,
    json,
    timestamp, // integer microseconds UTC
    date, // text yyyy-MM-dd
    loose, // a number or a text, kept as sent (columns that hold digits as text in older rows)
};

enum class ColumnDefault {
    none,
    uuid,
    now,
    value
};

struct Column {
    std::string name;
    ColumnType type = ColumnType::text;
    bool nullable = true;
    ColumnDefault defaultKind = ColumnDefault::none;
    SqlValue defaultValue = nullptr;
    // Text: most characters (0: kDefaultTextLength). JSON: most bytes as written (0: kDefaultJsonBytes).
    std::size_t maxLength = 0;
    // Integer: the values allowed, as a check constraint.
    std::optional<std::pair<std::int64_t, std::int64_t>> range;
    // A uuid that names the `id` of a row of this table. Besides the foreign key, a caller other than the service
    // role may only name rows that it can see.
    std::string references;
};

inline constexpr std::size_t kDefaultTextLength = 2000;
inline constexpr std::size_t kDefaultJsonBytes = 256 * 1024;

// Who may see and change a row.
enum class Policy {
    ownerColumn, // `policyColumn` equals the caller's user id
    viaRestaurant, // `restaurant_id` names a restaurant the caller owns
    publicRead, // everyone reads, only the service role writes
};

struct Table {
    std::string name;
    std::vector<Column> columns;
    std::vector<std::vector<std::string>> uniqueKeys; // the primary key first
    Policy policy = Policy::publicRead;
    std::string policyColumn;

    const Column *column(std::string_view name) const;
    bool hasUniqueKey(const std::vector<std::string> &columns) const;
};

const std::vector<Table> &restTables();
const Table *findTable(std::string_view name);

// CREATE statements of every table, internal ones (users, sessions, tokens...) included.
std::string schemaSql();

// Conversions between JSON values, query-string values and stored values. They throw ApiError (22P02 and
// friends) for values that do not fit the column.
SqlValue jsonToSql(const Table &table, const Column &column, const Json &value);
SqlValue textToSql(const Table &table, const Column &column, const std::string &text);
Json sqlToJson(const Column &column, const SqlValue &value);
// A time stamp as text, read as a timestamptz column reads it: ApiError 22007 for a text that is no time stamp,
// 22008 for one with a field out of range or outside the years kept.
std::int64_t timestampFromText(const std::string &text);

std::string quoteIdentifier(std::string_view name);

} // namespace backend
