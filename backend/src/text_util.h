#pragma once

#include <string>

namespace backend {

// The text without the ASCII white space at either end.
std::string trimmedText(const std::string &text);

// The text with ASCII letters in lower case.
std::string lowerText(std::string text);

} // namespace backend
