/*
 * Decides from a PostgrestException's code, and for one code also its details, whether a needed
 * row was missing; null and other exception types give false.
 */
#include "platform/errors/missing_row_failure.h"

#include "platform/errors/postgrest_exception.h"

#include <QRegularExpression>

bool isMissingRowFailure(const std::exception_ptr &error)
{
    if (!error)
        return false;
    try {
        std::rethrow_exception(error);
    } catch (const PostgrestException &e) {
        if (e.code() == QLatin1String("23503"))
            return true;
        // The word boundary keeps "10 rows" from matching, so PGRST116 counts only when the
        // details report exactly "0 rows".
        static const QRegularExpression noRows(QStringLiteral("\\b0 rows\\b"));
        return e.code() == QLatin1String("PGRST116") && noRows.match(e.details()).hasMatch();
    } catch (...) {}
    return false;
}
