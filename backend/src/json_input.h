#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace backend {

using Json = nlohmann::ordered_json;

// JSON from outside (request bodies, envelope lines, token parts, stored columns) is read only through here.
// Nesting deeper than kMaxJsonDepth is refused before any value is built: copying, comparing and writing a value
// recurse once per level, so a deep document would overflow the stack long after parsing succeeded.
inline constexpr int kMaxJsonDepth = 64;
// A parsed value takes some fifty bytes per element whatever its text's size ("[]," is three bytes), so the number
// of elements is bounded too: a document of more is refused before any value is built.
inline constexpr std::size_t kMaxJsonElements = 500000;

struct JsonInput {
    std::optional<Json> value; // empty when the text is not JSON, nests too deeply or has too many elements
    std::string problem; // why not, in a few words
};

JsonInput parseJsonInput(std::string_view text);
// Why the text would be too costly to parse (nesting deeper than kMaxJsonDepth, more than kMaxJsonElements
// elements), or "" when it is not; strings are skipped.
std::string costProblem(std::string_view text);
// Whether parseJsonInput would read the text as a value (the same answer), without building one.
bool readableJson(std::string_view text);
// Writes a value compactly; text that is not valid UTF-8 (it can come from a path or a query) is replaced, never
// thrown about.
std::string dumpJson(const Json &value);

} // namespace backend
