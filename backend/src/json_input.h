#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace backend {

using Json = nlohmann::ordered_json;

// JSON from outside (request bodies, envelope lines, token parts, stored columns) is read only through here.
// Nesting deeper than kMaxJsonDepth is refused before any value is built: copying, comparing and writing a value
// recurse once per level, so a deep document would overflow the stack long after parsing succeeded.
inline constexpr int kMaxJsonDepth = 64;

struct JsonInput {
    std::optional<Json> value; // empty when the text is not JSON or nests too deeply
    std::string problem; // why not, in a few words
};

JsonInput parseJsonInput(std::string_view text);
// True when arrays and objects in the text nest deeper than kMaxJsonDepth (strings are skipped).
bool nestsTooDeeply(std::string_view text);
// Writes a value compactly; text that is not valid UTF-8 (it can come from a path or a query) is replaced, never
// thrown about.
std::string dumpJson(const Json &value);

} // namespace backend
