#pragma once

#include <QString>

#include <QCoroTask>

#include <exception>
#include <optional>

class QuenlarLogger;
class ZCrashReporter;
class ZProviderContainer;
class ZRef;

// Turns caught failures into log lines, crash reports and the English sentences pages show.
class ZAppError {
public:
    ZAppError() = delete;

    // Logs `context` at error level with the failure and stack trace and, unless the failure is an expected one
    // (shouldReportErrorToSentry), captures it with the scope tag "app_error_context" = `context`. Completes once
    // the crash-report client has taken the event; never rethrows. `reporter` defaults to the process-wide client.
    static QCoro::Task<void> report(QuenlarLogger &logger, std::exception_ptr error, QString stackTrace,
                                    QString context, ZCrashReporter *reporter = nullptr);

    // The same, with the logger read through a state holder's or a page's provider reference (defined with the
    // provider table, src/providers/app_error_report.cpp).
    static QCoro::Task<void> report(ZRef ref, std::exception_ptr error, QString stackTrace, QString context);
    static QCoro::Task<void> report(ZProviderContainer &container, std::exception_ptr error, QString stackTrace,
                                    QString context);

    // The sentence for the user: fixed English texts for authentication, database, network and time-out
    // failures, `postgrestFallback` (when given) for database failures, else `fallback`. Never fails.
    static QString message(const std::exception_ptr &error, const QString &fallback,
                           const std::optional<QString> &postgrestFallback = std::nullopt);
    // The sentence for a failed read: as message(), with `fallback` also for database failures, whose built-in
    // text speaks of saving changes.
    static QString loadMessage(const std::exception_ptr &error, const QString &fallback);

    // True when a write that failed this way may still have been applied by the backend: its answer was lost
    // (time-out, reset or aborted connection), was a server failure (5xx) or could not be read. The row is then
    // read again rather than assumed unchanged. False for refusals (4xx) and failures before anything was sent.
    static bool mayHaveTakenEffect(const std::exception_ptr &error);
};
