#pragma once

#include <string>

namespace backend {

// The text without the ASCII white space at either end.
std::string trimmedText(const std::string &text);

} // namespace backend
