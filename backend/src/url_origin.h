#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace backend {

// The scheme, host and port of an absolute http or https address, read strictly: an address with user
// information, a percent-escape, a backslash or anything but letters, digits, dots and hyphens in its host, a
// port that is not a plain number, white space, control or non-ASCII characters anywhere is no address here.
struct UrlOrigin {
    std::string scheme; // "http" or "https"
    std::string host; // lower case; an IPv6 literal keeps its brackets
    int port = 0; // as written, else the scheme's default

    bool operator==(const UrlOrigin &) const = default;
};

std::optional<UrlOrigin> parseUrlOrigin(std::string_view url);

} // namespace backend
