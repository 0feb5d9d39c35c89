/*
 * Parses the text of a REST request's query parameters, preference headers and range header into
 * plain structures, without touching a database. parseRestQuery is the entry for parameters: it
 * picks a parser by key and treats a key it does not know as a column filter. Names must pass
 * isIdentifier, while filter values stay text for the caller to handle. Malformed parameters throw
 * QueryParseError, whereas unknown preferences are skipped and an unreadable range gives no value.
 */
#include "rest_query.h"

#include "text_util.h"

#include <algorithm>
#include <cctype>

namespace backend {

namespace {

// Yields at least one part: empty text gives one empty string, and "a," gives "a" and an empty
// string. The callers' identifier checks then reject such empty parts in name lists.
std::vector<std::string> split(const std::string &text, char separator)
{
    std::vector<std::string> parts;
    std::string current;
    for (char c : text) {
        if (c == separator) {
            parts.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    parts.push_back(current);
    return parts;
}

// Select and order lists longer than any client writes are refused before they reach SQL, whose own limits on result
// columns and sort terms would otherwise fail the query.
constexpr std::size_t kMaxListItems = 200;

// The message quotes just the first 64 characters, so an oversized list is not echoed back in
// full.
void checkListLength(const char *name, const std::string &text, std::size_t items)
{
    if (items > kMaxListItems) {
        throw QueryParseError(std::string("failed to parse ") + name + " parameter (" + text.substr(0, 64) + "...)",
                              std::to_string(items) + " items; at most " + std::to_string(kMaxListItems));
    }
}

// Accepts digits only, so signs, spaces and decimals are refused. The limit of 15 digits keeps the
// largest result at 999999999999999, which fits a long long, so the loop needs no overflow check.
long long parseCount(const std::string &name, const std::string &text)
{
    if (text.empty() || text.size() > 15) {
        throw QueryParseError("failed to parse " + name + " parameter (" + text + ")", name);
    }
    long long value = 0;
    for (char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c))) {
            throw QueryParseError("failed to parse " + name + " parameter (" + text + ")", name);
        }
        value = value * 10 + (c - '0');
    }
    return value;
}

std::vector<std::string> parseNameList(const std::string &name, const std::string &text)
{
    // Items are counted as commas plus one, before splitting, so an overlong list is refused
    // without building its parts.
    checkListLength(name.c_str(), text, static_cast<std::size_t>(std::count(text.begin(), text.end(), ',')) + 1);
    std::vector<std::string> names;
    for (std::string part : split(text, ',')) {
        part = trimmedText(part);
        // One pair of quotes is removed, so both id and "id" give id. The quotes do not protect a
        // comma, since the text is already split, and the name inside must still be an identifier.
        // Empty text gives one empty name and throws.
        if (part.size() >= 2 && part.front() == '"' && part.back() == '"') {
            part = part.substr(1, part.size() - 2);
        }
        if (!isIdentifier(part)) {
            throw QueryParseError("failed to parse " + name + " parameter (" + text + ")", name);
        }
        names.push_back(part);
    }
    return names;
}

} // namespace

// Accepts 1 to 63 letters, digits or underscores, not starting with a digit: "_id2" passes, "2id"
// does not. Dots, quotes and spaces fail, which keeps SQL punctuation out of names. The casts are
// needed because the character functions are undefined for negative char values.
bool isIdentifier(const std::string &text)
{
    if (text.empty() || text.size() > 63) {
        return false;
    }
    if (!std::isalpha(static_cast<unsigned char>(text[0])) && text[0] != '_') {
        return false;
    }
    for (char c : text) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') {
            return false;
        }
    }
    return true;
}

std::vector<SelectItem> parseSelect(const std::string &text)
{
    std::vector<SelectItem> items;
    std::string stripped;
    for (char c : text) {
        if (!std::isspace(static_cast<unsigned char>(c))) {
            stripped += c;
        }
    }
    // An empty or blank select gives no items rather than an error, so the caller must decide what
    // an empty list means.
    if (stripped.empty()) {
        return items;
    }
    const std::vector<std::string> parts = split(stripped, ',');
    checkListLength("select", text, parts.size());
    bool star = false;
    for (const std::string &part : parts) {
        if (part == "*") {
            // Every star adds every column again; enough of them exceed the database's limit on result columns.
            if (star) {
                throw QueryParseError("failed to parse select parameter (" + text.substr(0, 64) + ")",
                                      "\"*\" may appear only once");
            }
            star = true;
            // The star is the one entry that is not an identifier, so code that uses the items has
            // to treat it apart from column names.
            items.push_back({"*", "*"});
            continue;
        }
        SelectItem item;
        // The first colon separates alias from column: "label:name" returns column name as label.
        // In "name::text" the column part becomes ":text", which the identifier check refuses.
        const std::size_t colon = part.find(':');
        if (colon != std::string::npos) {
            item.alias = part.substr(0, colon);
            item.column = part.substr(colon + 1);
        } else {
            item.alias = part;
            item.column = part;
        }
        if (!isIdentifier(item.alias) || !isIdentifier(item.column)) {
            throw QueryParseError("failed to parse select parameter (" + text + ")",
                                  "unexpected \"" + part + "\" (only plain column names are served here)");
        }
        items.push_back(std::move(item));
    }
    return items;
}

// Reads the parenthesised list of an "in" filter in one pass. For (1,"a,b") it gives 1 and a,b,
// because a comma inside quotes does not separate. Spaces are kept as part of an unquoted element.
std::vector<std::string> parseInList(const std::string &text)
{
    if (text.size() < 2 || text.front() != '(' || text.back() != ')') {
        throw QueryParseError("failed to parse filter (in." + text + ")", "expected a list in parentheses");
    }
    const std::string inner = text.substr(1, text.size() - 2);
    std::vector<std::string> items;
    // "()" is a list without elements, whereas ("") holds one empty string.
    if (inner.empty()) {
        return items;
    }
    std::size_t i = 0;
    while (true) {
        std::string item;
        if (i < inner.size() && inner[i] == '"') {
            ++i;
            bool closed = false;
            while (i < inner.size()) {
                const char c = inner[i];
                // A backslash makes the next character literal, so \" puts a quote into the
                // element instead of closing it.
                if (c == '\\' && i + 1 < inner.size()) {
                    item += inner[i + 1];
                    i += 2;
                } else if (c == '"') {
                    ++i;
                    closed = true;
                    break;
                } else {
                    item += c;
                    ++i;
                }
            }
            // After the closing quote only a comma or the end may follow, so "a"x is refused like
            // a missing quote.
            if (!closed || (i < inner.size() && inner[i] != ',')) {
                throw QueryParseError("failed to parse filter (in." + text + ")", "unterminated quoted element");
            }
        } else {
            while (i < inner.size() && inner[i] != ',') {
                if (inner[i] == '(' || inner[i] == ')' || inner[i] == '"') {
                    throw QueryParseError("failed to parse filter (in." + text + ")",
                                          "unexpected character in an unquoted element");
                }
                item += inner[i];
                ++i;
            }
        }
        items.push_back(item);
        if (i >= inner.size()) {
            break;
        }
        ++i; // the comma
        // A trailing comma stands for one more, empty element: "(a,)" gives a and an empty string.
        if (i >= inner.size()) {
            items.emplace_back();
            break;
        }
    }
    return items;
}

Filter parseFilter(const std::string &column, const std::string &text)
{
    Filter filter;
    filter.column = column;
    std::string rest = text;
    // One leading "not." is taken off: "not.eq.5" becomes a negated eq with value 5. A second one
    // would be read as the operator and refused.
    if (rest.rfind("not.", 0) == 0) {
        filter.negated = true;
        rest = rest.substr(4);
    }
    // Only the first dot separates operator from value, so "eq.1.5" compares with 1.5 and "eq."
    // with an empty string.
    const std::size_t dot = rest.find('.');
    if (dot == std::string::npos) {
        throw QueryParseError("failed to parse filter (" + text + ")", "missing operator");
    }
    const std::string op = rest.substr(0, dot);
    const std::string value = rest.substr(dot + 1);
    if (op == "eq") {
        filter.op = FilterOp::eq;
    } else if (op == "neq") {
        filter.op = FilterOp::neq;
    } else if (op == "gt") {
        filter.op = FilterOp::gt;
    } else if (op == "gte") {
        filter.op = FilterOp::gte;
    } else if (op == "lt") {
        filter.op = FilterOp::lt;
    } else if (op == "lte") {
        filter.op = FilterOp::lte;
    } else if (op == "in") {
        filter.op = FilterOp::in;
        // This operator fills the list and leaves value unset; the others fill value.
        filter.list = parseInList(value);
        return filter;
    } else if (op == "is") {
        filter.op = FilterOp::is;
        // The word is stored in lower case and limited to these four, so later code can match it
        // exactly.
        const std::string word = lowerText(value);
        if (word != "null" && word != "true" && word != "false" && word != "unknown") {
            throw QueryParseError("failed to parse filter (" + text + ")", "is. takes null, true, false or unknown");
        }
        filter.value = word;
        return filter;
    } else {
        throw QueryParseError("failed to parse filter (" + text + ")", "unknown operator \"" + op + "\"");
    }
    filter.value = value;
    return filter;
}

// Reads terms such as "name.desc.nullslast", keeping their order, so the first is the primary sort
// key. Empty text gives one empty term and throws.
std::vector<OrderItem> parseOrder(const std::string &text)
{
    std::vector<OrderItem> items;
    const std::vector<std::string> terms = split(text, ',');
    checkListLength("order", text, terms.size());
    for (const std::string &raw : terms) {
        const std::vector<std::string> parts = split(trimmedText(raw), '.');
        if (parts.empty() || !isIdentifier(parts[0]) || parts.size() > 3) {
            throw QueryParseError("failed to parse order (" + text + ")", "unexpected \"" + raw + "\"");
        }
        OrderItem item;
        item.column = parts[0];
        for (std::size_t i = 1; i < parts.size(); ++i) {
            // A direction is accepted only directly after the column, while the nulls rule may
            // follow the column or the direction. "name.nullslast.desc" is therefore refused.
            if (parts[i] == "asc" && i == 1) {
                item.descending = false;
            } else if (parts[i] == "desc" && i == 1) {
                item.descending = true;
            } else if (parts[i] == "nullsfirst" && !item.nullsFirst) {
                item.nullsFirst = true;
            } else if (parts[i] == "nullslast" && !item.nullsFirst) {
                item.nullsFirst = false;
            } else {
                throw QueryParseError("failed to parse order (" + text + ")", "unexpected \"" + parts[i] + "\"");
            }
        }
        items.push_back(item);
    }
    return items;
}

// A repeated select, order, limit or other reserved key overwrites the earlier one, but filters
// accumulate: age=gte.18 and age=lt.65 yield two filters on age.
RestQuery parseRestQuery(const std::vector<std::pair<std::string, std::string>> &params)
{
    RestQuery query;
    for (const auto &[key, value] : params) {
        if (key == "select") {
            query.select = parseSelect(value);
        } else if (key == "order") {
            query.order = parseOrder(value);
        } else if (key == "limit") {
            query.limit = parseCount("limit", value);
        } else if (key == "offset") {
            query.offset = parseCount("offset", value);
        } else if (key == "on_conflict") {
            query.onConflict = parseNameList("on_conflict", value);
        } else if (key == "columns") {
            // These keys are caught before the filter branch because "or" and "and" are valid
            // identifiers and would otherwise be taken for columns.
            query.columns = parseNameList("columns", value);
        } else if (key == "or" || key == "and" || key == "not.or" || key == "not.and") {
            throw QueryParseError("logic trees are not served here", key);
        } else {
            if (!isIdentifier(key)) {
                throw QueryParseError("failed to parse filter (" + key + ")", "unexpected column name");
            }
            query.filters.push_back(parseFilter(key, value));
        }
    }
    return query;
}

// Takes several header values, each a comma-separated list, and lets a later setting of the same
// kind replace an earlier one. Matching is case-sensitive.
Preferences parsePreferences(const std::vector<std::string> &headerValues)
{
    Preferences prefs;
    for (const std::string &header : headerValues) {
        for (const std::string &raw : split(header, ',')) {
            const std::string item = trimmedText(raw);
            if (item == "return=minimal") {
                prefs.returning = ReturnPreference::minimal;
            } else if (item == "return=representation") {
                prefs.returning = ReturnPreference::representation;
            } else if (item == "return=headers-only") {
                prefs.returning = ReturnPreference::headersOnly;
            } else if (item == "count=exact") {
                prefs.countExact = true;
            } else if (item == "resolution=merge-duplicates") {
                prefs.resolution = ResolutionPreference::mergeDuplicates;
            } else if (item == "resolution=ignore-duplicates") {
                prefs.resolution = ResolutionPreference::ignoreDuplicates;
            } else {
                // Skipping here keeps unrecognised items out of applied, which lists just what was
                // understood.
                continue;
            }
            prefs.applied.push_back(item);
        }
    }
    return prefs;
}

// "0-24" gives 0 and 24, and "10-" gives 10 with no end. A missing start, an end below the start
// or any other character gives no value; "1-2-3" fails because its second part contains a dash.
std::optional<std::pair<long long, std::optional<long long>>> parseRangeHeader(const std::string &text)
{
    const std::string value = trimmedText(text);
    const std::size_t dash = value.find('-');
    if (dash == std::string::npos || dash == 0) {
        return std::nullopt;
    }
    try {
        const std::string first = value.substr(0, dash);
        const std::string last = value.substr(dash + 1);
        for (char c : first + last) {
            if (!std::isdigit(static_cast<unsigned char>(c))) {
                return std::nullopt;
            }
        }
        const long long from = std::stoll(first);
        if (last.empty()) {
            return std::make_pair(from, std::optional<long long>());
        }
        const long long to = std::stoll(last);
        if (to < from) {
            return std::nullopt;
        }
        return std::make_pair(from, std::optional<long long>(to));
    } catch (...) {
        return std::nullopt;
    }
}

} // namespace backend
