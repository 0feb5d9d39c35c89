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

} // namespace backend
