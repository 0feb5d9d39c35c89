#pragma once

#include <string>

namespace backend {

// Percent-encodes everything but the unreserved characters of RFC 3986 (letters, digits, "-", "_", ".", "~"),
// for values placed into the links of mailed messages.
std::string percentEncode(const std::string &text);

} // namespace backend
