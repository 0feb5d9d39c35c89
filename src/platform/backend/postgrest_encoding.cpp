/*
 * Builds query-string text from column names and filter values: names are checked against a
 * pattern, values are percent-encoded. A list is quoted and joined first and then encoded as a
 * whole.
 */
#include "platform/backend/postgrest_encoding.h"

#include "platform/errors/z_exception.h"

#include <QRegularExpression>
#include <QStringList>
#include <QUrl>

void ZPostgrestEncoding::requireIdentifier(const QString &name, const QString &argumentName)
{
    static const QRegularExpression identifier(QStringLiteral("^[a-z_][a-z0-9_]*$"));
    if (!identifier.match(name).hasMatch())
        throw ZArgumentError(argumentName, QStringLiteral("Must be a lower-case identifier."), name);
}

QString ZPostgrestEncoding::columnList(const QString &columns, const QString &argumentName)
{
    const QString trimmed = columns.trimmed();
    if (trimmed == QLatin1String("*"))
        return trimmed;
    QStringList names;
    // An empty part, as in "id,,name" or an empty list, fails the identifier check and throws.
    for (const QString &part : trimmed.split(QLatin1Char(','))) {
        const QString name = part.trimmed();
        requireIdentifier(name, argumentName);
        names << name;
    }
    return names.join(QLatin1Char(','));
}

QByteArray ZPostgrestEncoding::encodeValue(const QString &value) { return QUrl::toPercentEncoding(value); }

QByteArray ZPostgrestEncoding::filter(const char *op, const ZFilterValue &value)
{
    // The operator and its dot stay unencoded: `eq` with the text "a b" gives eq.a%20b.
    return QByteArray(op) + '.' + encodeValue(value.text());
}

QString ZPostgrestEncoding::inList(const QList<ZFilterValue> &values)
{
    // One text among numbers puts quotes around all of them: 1 and x give ("1","x"). An empty list
    // gives ().
    const bool allNumeric = std::all_of(values.cbegin(), values.cend(), [](const auto &v) { return v.isNumeric(); });
    QStringList elements;
    for (const ZFilterValue &value : values) {
        if (allNumeric) {
            elements << value.text();
            continue;
        }
        QString escaped = value.text();
        // Backslashes go first; the other order would double those just put before the quotes.
        escaped.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
        escaped.replace(QLatin1Char('"'), QLatin1String("\\\""));
        elements << QLatin1Char('"') + escaped + QLatin1Char('"');
    }
    return QLatin1Char('(') + elements.join(QLatin1Char(',')) + QLatin1Char(')');
}

QByteArray ZPostgrestEncoding::inFilter(const QList<ZFilterValue> &values)
{
    // The brackets and commas are encoded too: (1,2) travels as in.%281%2C2%29.
    return QByteArrayLiteral("in.") + encodeValue(inList(values));
}
