/*
 * Trims, lower-cases and checks text, and escapes it for the log. The functions share no state and
 * work on bytes; `logSafe` relies on `isValidUtf8` to decide which sequences beyond ASCII may pass
 * unchanged.
 */
#include "text_util.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

namespace backend {

std::string trimmedText(const std::string &text)
{
    static constexpr const char *kSpace = " \t\r\n\f\v";
    const auto first = text.find_first_not_of(kSpace);
    if (first == std::string::npos) {
        return {};
    }
    // Some other character exists at this point, so the search from the end succeeds. For " a b "
    // the first is at 1 and the last at 3, giving a length of 3.
    return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

std::string lowerText(std::string text)
{
    // The parameter is unsigned because `std::tolower` is undefined for negative values, which a
    // plain char can hold.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

bool isValidUtf8(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        std::uint32_t point = 0;
        if (c < 0x80) {
            ++i;
            continue;
        }
        // 0xc0 and 0xc1 could only begin overlong two-byte forms; leaving them out here is why the
        // overlong test below covers just three and four bytes.
        if (c >= 0xc2 && c <= 0xdf) {
            length = 2;
            point = c & 0x1f;
        } else if (c >= 0xe0 && c <= 0xef) {
            length = 3;
            point = c & 0x0f;
        } else if (c >= 0xf0 && c <= 0xf4) {
            length = 4;
            point = c & 0x07;
        } else {
            return false;
        }
        // Must come before the loop, which reads the following bytes without a bounds check.
        if (i + length > text.size()) {
            return false;
        }
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xc0) != 0x80) {
                return false;
            }
            point = (point << 6) | (next & 0x3f);
        }
        const bool overlong = (length == 3 && point < 0x800) || (length == 4 && point < 0x10000);
        // The bytes e0 80 80 decode to 0, below 0x800, and are refused as overlong; f4 90 80 80
        // gives 0x110000, past the last code point.
        if (overlong || point > 0x10ffff || (point >= 0xd800 && point <= 0xdfff)) {
            return false;
        }
        i += length;
    }
    return true;
}

bool validEmail(const std::string &email)
{
    const auto at = email.find('@');
    if (at == std::string::npos || at == 0 || email.find('@', at + 1) != std::string::npos) {
        return false;
    }
    // The search starts at the '@', so dots before it do not count.
    const auto dot = email.find('.', at);
    if (dot == std::string::npos || dot == at + 1 || dot + 1 >= email.size()) {
        return false;
    }
    return std::none_of(email.begin(), email.end(), [](unsigned char c) { return std::isspace(c) || c < 0x20; });
}

std::string logSafe(std::string_view text)
{
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            // A whole well-formed UTF-8 sequence stays as it is.
            const std::size_t length = c >= 0xf0 ? 4 : c >= 0xe0 ? 3 : c >= 0xc0 ? 2 : 1;
            // When the sequence is broken, only its first byte is escaped and the scan goes on
            // with the next: c3 28 becomes \xc3 followed by "(".
            if (length > 1 && i + length <= text.size() && isValidUtf8(text.substr(i, length))) {
                out.append(text.substr(i, length));
                i += length;
                continue;
            }
        }
        if (c == '\\') {
            out += "\\\\";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c < 0x20 || c >= 0x7f) {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 0xf];
        } else {
            out += static_cast<char>(c);
        }
        ++i;
    }
    return out;
}

} // namespace backend
