/*
 * Decides what happens with a caught exception: whether it is logged and reported, whether the
 * failed request may still have been carried out, and which sentence the user reads. The error
 * travels as an exception_ptr and is rethrown locally where its concrete type matters. message()
 * goes from known failure types to a search in the error's text and ends at the caller's fallback.
 */
#include "utils/app_error.h"

#include "platform/crash/crash_reporter.h"
#include "platform/errors/auth_exceptions.h"
#include "platform/errors/http_exceptions.h"
#include "platform/errors/postgrest_exception.h"
#include "platform/errors/timeout_exception.h"
#include "platform/errors/z_exception.h"
#include "utils/quenlar_logger.h"
#include "utils/sentry_filter.h"

namespace {

// Shared constants, so that a failure recognised by its type and one recognised by its text read
// the same to the user.
const QString kTooLong = QStringLiteral("The request took too long. Please try again.");
const QString kNoInternet = QStringLiteral("No internet connection. Please check your connection and try again.");

// The message in lower case, to match the lower-case fragments in message(); another exception
// type gives an empty text, which matches none of them. The pointer must not be null, since
// rethrowing a null one is undefined.
QString authMessage(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const AuthException &e) {
        return e.message().toLower();
    } catch (...) {
        return {};
    }
}

// The service refused the request for coming too often (429, or a code such as over_request_rate_limit).
bool authRateLimited(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const AuthException &e) {
        return e.statusCode() == 429 || e.code().startsWith(QLatin1String("over_"));
    } catch (...) {
        return false;
    }
}

// Built outside the coroutine: GCC 12 rejects a braced list holding QStringLiteral inside a coroutine body.
QMap<QString, QString> contextTags(const QString &context) { return {{QStringLiteral("app_error_context"), context}}; }

} // namespace

// Logging comes before the filter, so an error that is not sent on still reaches the log. A given
// `reporter` must outlive the awaited capture; without one the shared instance is used. The catch
// also covers what the capture throws after a suspension.
QCoro::Task<void> ZAppError::report(QuenlarLogger &logger, std::exception_ptr error, QString stackTrace,
                                    QString context, ZCrashReporter *reporter)
{
    try {
        logger.e(context, error, stackTrace);
        if (!shouldReportErrorToSentry(error))
            co_return;
        ZCrashReporter &client = reporter ? *reporter : ZCrashReporter::instance();
        co_await client.captureException(error, stackTrace, contextTags(context));
    } catch (...) {
        // Reporting is best effort; the caller decides what happens with the original failure.
    }
}

// Tells a definite refusal from an unclear outcome, where repeating a write could apply it twice.
// A null error and unlisted types give false.
bool ZAppError::mayHaveTakenEffect(const std::exception_ptr &error)
{
    if (!error)
        return false;
    try {
        std::rethrow_exception(error);
    } catch (const PostgrestException &e) {
        // A missing status leaves the outcome open, as does a server error: 503 gives true, while
        // 409 is a clear refusal and gives false.
        return !e.httpStatus() || *e.httpStatus() >= 500;
    } catch (const ZFormatException &) {
        return true; // a success whose body could not be read
    } catch (const ClientException &) {
        return true;
    } catch (const SocketException &) {
        return true;
    } catch (const TimeoutException &) {
        return true;
    } catch (...) {
        return false;
    }
}

QString ZAppError::loadMessage(const std::exception_ptr &error, const QString &fallback)
{
    // The fallback is passed for database failures too, because the default text there speaks of
    // saving changes, which would be wrong for a load.
    return message(error, fallback, fallback);
}

// Picks the first match, so the order of the tests matters. An exception thrown while classifying
// is swallowed and leads to `fallback`.
QString ZAppError::message(const std::exception_ptr &error, const QString &fallback,
                           const std::optional<QString> &postgrestFallback)
{
    try {
        if (isAuthFailure(error)) {
            const QString text = authMessage(error);
            if (isAuthRetryableFetchFailure(error)
                && (text.contains(QLatin1String("timeoutexception")) || text.contains(QLatin1String("timed out"))))
                return kTooLong;
            // Tested before the texts: a 429 whose message mentions an email would otherwise tell
            // the user to check the address.
            if (authRateLimited(error))
                return QStringLiteral("Too many attempts. Please wait a few minutes and try again.");
            if (text.contains(QLatin1String("invalid login credentials")))
                return QStringLiteral("Your email or password is incorrect.");
            // Must stay above the broad "email" test, which this text would match as well. A
            // message naming both password and email gets the password advice, as that test comes
            // first.
            if (text.contains(QLatin1String("email not confirmed")))
                return QStringLiteral("Please verify your email address before signing in.");
            if (text.contains(QLatin1String("user already registered")))
                return QStringLiteral("An account with this email already exists.");
            if (text.contains(QLatin1String("password")))
                return QStringLiteral("Your password could not be accepted. Please review it and try again.");
            if (text.contains(QLatin1String("email")))
                return QStringLiteral("Please check your email address and try again.");
            return QStringLiteral("Authentication failed. Please try again.");
        }
        // An engaged `postgrestFallback` is used even when it is an empty string; only nullopt
        // selects the default sentence.
        if (isDatabaseFailure(error))
            return postgrestFallback.value_or(
                QStringLiteral("We could not save your changes right now. Please try again."));
        if (isSocketFailure(error))
            return kNoInternet;
        if (isTimeoutFailure(error))
            return kTooLong;
        if (!error)
            return fallback;
        // Last resort for errors whose type told nothing: "Network is unreachable", for example,
        // is lowered, contains "network" and yields the no-internet text.
        const QString text = errorText(error).toLower();
        if (text.contains(QLatin1String("failed host lookup")) || text.contains(QLatin1String("socketexception"))
            || text.contains(QLatin1String("network")))
            return kNoInternet;
        if (text.contains(QLatin1String("not authenticated")))
            return QStringLiteral("Please sign in again and retry.");
        if (text.contains(QLatin1String("could not launch")))
            return QStringLiteral("We could not open the next step on this device.");
    } catch (...) {}
    return fallback;
}
