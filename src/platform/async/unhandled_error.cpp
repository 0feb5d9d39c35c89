/*
 * Failures go to the scoped handler if there is one, else to the installed one, else to the log.
 */
#include "platform/async/unhandled_error.h"

#include "platform/async/scoped_unhandled_error_handler.h"
#include "platform/errors/z_exception.h"

#include <QtGlobal>

namespace {

struct HandlerSlot {
    ZUnhandledErrorHandler installed;
    ZUnhandledErrorHandler scoped;
};

HandlerSlot &slot()
{
    // Built on first use, so it exists even for a call made during static initialisation.
    static HandlerSlot s;
    return s;
}

void logUnhandled(const std::exception_ptr &error, const QString &stack)
{
    if (stack.isEmpty())
        qCritical("Unhandled error: %s", qUtf8Printable(errorText(error)));
    else
        qCritical("Unhandled error: %s\n%s", qUtf8Printable(errorText(error)), qUtf8Printable(stack));
}

} // namespace

void setUnhandledErrorHandler(ZUnhandledErrorHandler handler)
{
    if (slot().installed)
        throw ZStateError(QStringLiteral("The unhandled-error handler is already set."));
    slot().installed = std::move(handler);
}

void reportUnhandledError(std::exception_ptr error, const QString &stack)
{
    const ZUnhandledErrorHandler &handler = slot().scoped ? slot().scoped : slot().installed;
    if (!handler) {
        logUnhandled(error, stack);
        return;
    }
    try {
        handler(error, stack);
    } catch (...) {
        // The original failure is logged first, so a broken handler cannot hide it.
        logUnhandled(error, stack);
        logUnhandled(std::current_exception(), QStringLiteral("(thrown by the unhandled-error handler)"));
    }
}

// Keeping the previous scoped handler lets scopes nest: the inner one ends and the outer one is
// active again. The installed handler is not touched.
ZScopedUnhandledErrorHandler::ZScopedUnhandledErrorHandler(ZUnhandledErrorHandler handler)
    : _previous(std::exchange(slot().scoped, std::move(handler)))
{}

ZScopedUnhandledErrorHandler::~ZScopedUnhandledErrorHandler() { slot().scoped = std::move(_previous); }
