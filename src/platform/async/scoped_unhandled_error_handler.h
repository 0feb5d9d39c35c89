#pragma once

#include "platform/async/unhandled_error.h"

// Routes unhandled failures to `handler` for the lifetime of this object, ahead of the installed handler, then
// restores the previous routing. Meant for tests that check what reaches the sink.
class ZScopedUnhandledErrorHandler {
public:
    explicit ZScopedUnhandledErrorHandler(ZUnhandledErrorHandler handler);
    ~ZScopedUnhandledErrorHandler();
    ZScopedUnhandledErrorHandler(const ZScopedUnhandledErrorHandler &) = delete;
    ZScopedUnhandledErrorHandler &operator=(const ZScopedUnhandledErrorHandler &) = delete;

private:
    ZUnhandledErrorHandler _previous;
};
