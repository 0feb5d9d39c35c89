#pragma once

#include <string>
#include <string_view>

namespace backend {

// The text without the ASCII white space at either end.
std::string trimmedText(const std::string &text);

// The text with ASCII letters in lower case.
std::string lowerText(std::string text);

// True when the bytes are well-formed UTF-8 (no overlong forms, surrogates or code points above U+10FFFF).
bool isValidUtf8(std::string_view text);

// A plausible e-mail address: one '@' after at least one character, a dot in the domain with text on both of its
// sides, no white space and no control characters.
bool validEmail(const std::string &email);

// The text as it may go into the log: control characters, back slashes and bytes that are not UTF-8 are written as
// escapes (\n, \\, \x1b...), so that no outside text can start a line of its own or look like another entry.
std::string logSafe(std::string_view text);

} // namespace backend
