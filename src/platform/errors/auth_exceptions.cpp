/*
 * Implements the authentication failures, which differ mainly in type name and fixed constructor
 * arguments. They share one toString, which calls the virtual typeName, so a new variant only has
 * to override the name to get the right text. The two predicates at the end classify a stored
 * exception by rethrowing it.
 */
#include "platform/errors/auth_exceptions.h"

AuthException::AuthException(QString message, std::optional<int> statusCode, QString code)
    : ZException(std::move(message)), _statusCode(statusCode), _code(std::move(code))
{}

QString AuthException::typeName() const { return QStringLiteral("AuthException"); }

QString AuthException::toString() const
{
    // One arg() call with all four texts replaces the markers in a single pass, so a "%3" inside a
    // message is not filled in by mistake. A missing status and an empty code both print as null:
    // a missing session gives "AuthSessionMissingException(message: Auth session missing!,
    // statusCode: 400, code: null)".
    return QStringLiteral("%1(message: %2, statusCode: %3, code: %4)")
        .arg(typeName(), message(), _statusCode ? QString::number(*_statusCode) : QStringLiteral("null"),
             _code.isEmpty() ? QStringLiteral("null") : _code);
}

QString AuthApiException::typeName() const { return QStringLiteral("AuthApiException"); }

AuthWeakPasswordException::AuthWeakPasswordException(QString message, int statusCode, QStringList reasons)
    : AuthException(std::move(message), statusCode, QStringLiteral("weak_password")), _reasons(std::move(reasons))
{}

QString AuthWeakPasswordException::typeName() const { return QStringLiteral("AuthWeakPasswordException"); }

QString AuthUnknownException::typeName() const { return QStringLiteral("AuthUnknownException"); }

AuthRetryableFetchException::AuthRetryableFetchException(QString message, std::optional<int> statusCode)
    : AuthException(std::move(message), statusCode)
{}

QString AuthRetryableFetchException::typeName() const { return QStringLiteral("AuthRetryableFetchException"); }

AuthSessionMissingException::AuthSessionMissingException() : AuthException(QStringLiteral("Auth session missing!"), 400)
{}

QString AuthSessionMissingException::typeName() const { return QStringLiteral("AuthSessionMissingException"); }

QString AuthPKCEGrantCodeExchangeError::typeName() const { return QStringLiteral("AuthPKCEGrantCodeExchangeError"); }

// Catching by base reference makes every variant derived from AuthException count. Only the
// outermost exception is examined, not a cause nested in it.
bool isAuthFailure(const std::exception_ptr &error)
{
    if (!error)
        return false;
    try {
        std::rethrow_exception(error);
    } catch (const AuthException &) {
        return true;
    } catch (...) {
        return false;
    }
}

bool isAuthRetryableFetchFailure(const std::exception_ptr &error)
{
    // std::rethrow_exception needs a non-null pointer, so "no error" is answered first.
    if (!error)
        return false;
    try {
        std::rethrow_exception(error);
    } catch (const AuthRetryableFetchException &) {
        return true;
    } catch (...) {
        return false;
    }
}
