/*
 * Reduces an absolute web address to a normalised scheme, host and port that can be compared
 * member by member. The text is checked for forbidden characters, cut at "://" and at the end of
 * the authority, and the authority is then split into host and port, with a separate branch for
 * bracketed IPv6 literals. A step that fails gives no origin at all rather than a partial one.
 */
#include "url_origin.h"

#include <algorithm>
#include <cctype>

namespace backend {

namespace {

bool hostCharacter(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-'; }

bool ipv6Character(char c) { return std::isxdigit(static_cast<unsigned char>(c)) || c == ':' || c == '.'; }

std::string lower(std::string_view text)
{
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

} // namespace

std::optional<UrlOrigin> parseUrlOrigin(std::string_view url)
{
    const bool plain = std::all_of(url.begin(), url.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u > 0x20 && u < 0x7f && c != '\\';
    });
    const auto separator = url.find("://");
    if (!plain || separator == std::string_view::npos) {
        return std::nullopt;
    }
    UrlOrigin origin;
    origin.scheme = lower(url.substr(0, separator));
    if (origin.scheme != "http" && origin.scheme != "https") {
        return std::nullopt;
    }
    const std::string_view rest = url.substr(separator + 3);
    const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    // Looked for in the authority only, so an "@" or an escape in the path or query is accepted.
    if (authority.find_first_of("@%") != std::string_view::npos) {
        return std::nullopt;
    }
    std::string_view host;
    std::string_view port;
    if (!authority.empty() && authority.front() == '[') {
        const auto close = authority.find(']');
        // The shortest literal accepted is "[::]", whose closing bracket is at index 3.
        if (close == std::string_view::npos || close < 3
            || !std::all_of(authority.begin() + 1, authority.begin() + static_cast<std::ptrdiff_t>(close),
                            ipv6Character)) {
            return std::nullopt;
        }
        host = authority.substr(0, close + 1);
        const std::string_view after = authority.substr(close + 1);
        if (!after.empty() && after.front() != ':') {
            return std::nullopt;
        }
        port = after.empty() ? after : after.substr(1);
    } else {
        // Split at the first colon: in "a:1:2" the port is "1:2", which the digit test below
        // refuses.
        const auto colon = authority.find(':');
        host = authority.substr(0, colon);
        port = colon == std::string_view::npos ? std::string_view() : authority.substr(colon + 1);
        if (host.empty() || !std::all_of(host.begin(), host.end(), hostCharacter)) {
            return std::nullopt;
        }
    }
    origin.host = lower(host);
    if (port.empty()) {
        origin.port = origin.scheme == "https" ? 443 : 80;
        return origin;
    }
    // Five digits at most keep the number at 99999 or below, so stoi can neither overflow nor
    // throw.
    if (port.size() > 5 || !std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    origin.port = std::stoi(std::string(port));
    if (origin.port < 1 || origin.port > 65535) {
        return std::nullopt;
    }
    return origin;
}

} // namespace backend
