#pragma once

#include <string>
#include <string_view>

namespace backend {

// Percent-encodes everything but the unreserved characters of RFC 3986 (letters, digits, "-", "_", ".", "~"),
// for values placed into the links of mailed messages.
std::string percentEncode(const std::string &text);

// Decodes "%XX" escapes (a "%" without two hex digits stays as it is); `plusIsSpace` also reads "+" as a space, as
// in a query string.
std::string percentDecode(std::string_view text, bool plusIsSpace);

} // namespace backend
