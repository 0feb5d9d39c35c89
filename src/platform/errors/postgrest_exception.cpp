/*
 * Implements the table interface's failure, its text form and the predicate that recognises it.
 * The HTTP status is stored but does not appear in the text.
 */
#include "platform/errors/postgrest_exception.h"

PostgrestException::PostgrestException(QString message, QString code, QString details, QString hint,
                                       std::optional<int> httpStatus)
    : ZException(std::move(message)), _code(std::move(code)), _details(std::move(details)), _hint(std::move(hint)),
      _httpStatus(httpStatus)
{}

QString PostgrestException::typeName() const { return QStringLiteral("PostgrestException"); }

QString PostgrestException::toString() const
{
    // Tests for null, not for empty: a code left at its default prints as null, while an empty but
    // non-null text prints as nothing.
    auto orNull = [](const QString &s) { return s.isNull() ? QStringLiteral("null") : s; };
    return QStringLiteral("PostgrestException(message: %1, code: %2, details: %3, hint: %4)")
        .arg(message(), orNull(_code), orNull(_details), orNull(_hint));
}

bool isDatabaseFailure(const std::exception_ptr &error)
{
    if (!error)
        return false;
    try {
        std::rethrow_exception(error);
    } catch (const PostgrestException &) {
        return true;
    } catch (...) {
        return false;
    }
}
