/*
 * Logs the failure first and captures it second, inside one try block, so a throw from the logger
 * also skips the capture and stops here.
 */
#include "utils/unhandled_error.h"

#include "platform/crash/crash_reporter.h"
#include "utils/quenlar_logger.h"

void reportUnhandledError(QuenlarLogger &logger, std::exception_ptr error, const QString &stackTrace,
                          const QString &label, ZCrashReporter *reporter)
{
    try {
        logger.e(label, error, stackTrace);
        ZCrashReporter &client = reporter ? *reporter : ZCrashReporter::instance();
        client.capture(error, stackTrace, std::nullopt, QStringLiteral("unhandled"));
    } catch (...) {
        // A hook must never fail in turn.
    }
}
