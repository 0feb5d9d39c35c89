#pragma once

#include <QString>

#include <exception>
#include <functional>

// The process-wide sink for failures that nobody awaits: detached coroutines (fireAndForget), next-turn
// callbacks, timer callbacks and listener callbacks of the provider container. Until a handler is set they are
// logged with qCritical.
using ZUnhandledErrorHandler = std::function<void(std::exception_ptr error, QString stack)>;

// Sets the handler. It can be set once per run; a second call throws ZStateError.
void setUnhandledErrorHandler(ZUnhandledErrorHandler handler);

// Hands a failure to the handler. Never throws: a failing handler is logged and ignored.
void reportUnhandledError(std::exception_ptr error, const QString &stack = {});
