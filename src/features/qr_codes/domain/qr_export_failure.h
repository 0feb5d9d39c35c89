#pragma once

#include "platform/errors/z_exception.h"

#include <exception>
#include <optional>

// A card export that cannot be made for a cause the owner can act on: the texts leave a card's code too small to
// scan, or the design's logo could not be had. The message is the English detail; the cause chooses what the owner
// is told.
class ZQrExportFailure : public ZStateError {
public:
    enum class Cause {
        qrTooSmall,
        logoUnavailable,
    };

    ZQrExportFailure(Cause cause, QString message);

    Cause cause() const { return _cause; }

    // The cause of a failure that is one of these, else none.
    static std::optional<Cause> causeOf(const std::exception_ptr &error);

private:
    Cause _cause;
};
