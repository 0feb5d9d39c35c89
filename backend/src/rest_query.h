#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

// The query-string grammar of the table interface, parsed without looking at any schema. Names are only
// checked for their form here; the SQL builder checks them against the whitelist.
namespace backend {

struct SelectItem {
    std::string alias; // output key
    std::string column; // "*" for every column
};

enum class FilterOp {
    eq,
    neq,
    gt,
    gte,
    lt,
    lte,
    in,
    is
};

struct Filter {
    std::string column;
    FilterOp op = FilterOp::eq;
    bool negated = false;
    std::string value; // eq/neq/gt/gte/lt/lte: the literal rest; is: null/true/false/unknown
    std::vector<std::string> list; // in
};

struct OrderItem {
    std::string column;
    bool descending = false;
    std::optional<bool> nullsFirst; // none: the database's default (asc: last, desc: first)
};

struct RestQuery {
    std::vector<SelectItem> select; // empty: every column
    std::vector<Filter> filters;
    std::vector<OrderItem> order;
    std::optional<long long> limit;
    std::optional<long long> offset;
    std::vector<std::string> onConflict;
    std::vector<std::string> columns;
};

// A query string that does not follow the grammar (PGRST100).
class QueryParseError : public std::runtime_error {
public:
    QueryParseError(const std::string &message, std::string details)
        : std::runtime_error(message), details(std::move(details))
    {}
    std::string details;
};

enum class ReturnPreference {
    minimal,
    representation,
    headersOnly
};
enum class ResolutionPreference {
    none,
    mergeDuplicates,
    ignoreDuplicates
};

struct Preferences {
    std::optional<ReturnPreference> returning;
    bool countExact = false;
    ResolutionPreference resolution = ResolutionPreference::none;
    std::vector<std::string> applied; // honoured preferences, for Preference-Applied
};

// Parameters as decoded from the query string, in their order.
RestQuery parseRestQuery(const std::vector<std::pair<std::string, std::string>> &params);
std::vector<SelectItem> parseSelect(const std::string &text);
Filter parseFilter(const std::string &column, const std::string &text);
std::vector<OrderItem> parseOrder(const std::string &text);
std::vector<std::string> parseInList(const std::string &text);
// Every Prefer header value; unknown preferences are ignored.
Preferences parsePreferences(const std::vector<std::string> &headerValues);
// "Range: 0-19" or "10-": first row and optional last row.
std::optional<std::pair<long long, std::optional<long long>>> parseRangeHeader(const std::string &text);
bool isIdentifier(const std::string &text);

} // namespace backend
