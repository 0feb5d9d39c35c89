#pragma once

#include <QString>

#include <exception>

class QuenlarLogger;
class ZCrashReporter;

// Label of the hook for uncaught failures of detached coroutines (the toolkit hook's is ZApplication::kErrorLabel).
inline constexpr const char *kUnhandledAsyncErrorLabel = "Unhandled async error";

// What the global error hooks do with a failure nobody handled: an error line under the hook's `label` and an
// untagged crash report (the before-send hook still filters it). Not awaited; never throws. `reporter` defaults
// to the process-wide client.
void reportUnhandledError(QuenlarLogger &logger, std::exception_ptr error, const QString &stackTrace,
                          const QString &label, ZCrashReporter *reporter = nullptr);
