#pragma once

#include "features/qr_codes/ui/locale/qr_codes_strings.h"

#include <QString>

#include <exception>

// The notice for a table change that failed: one that may have taken effect all the same says so (the list was read
// again), any other says why it failed, with `fallback` where nothing more is known.
QString tableChangeFailureText(const std::exception_ptr &failure, ZQrCodesStrings fallback);
