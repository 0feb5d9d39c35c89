#pragma once

#include "platform/backend/filter_value.h"

#include <QByteArray>
#include <QList>
#include <QString>

// The query-string pieces of the table interface. Values are percent-encoded here by hand: everything but the
// unreserved characters is encoded, so a `+` travels as %2B and `&`, `#` or `=` in a value can never start another
// parameter. Table and column names come from code only and must match [a-z_][a-z0-9_]*.
class ZPostgrestEncoding {
public:
    // Throws ZArgumentError(argumentName, ...) unless `name` is a plain lower-case identifier.
    static void requireIdentifier(const QString &name, const QString &argumentName);
    // "*" or a comma list of identifiers (blanks around the commas are dropped); throws ZArgumentError otherwise.
    static QString columnList(const QString &columns, const QString &argumentName);
    // UTF-8, then percent-encoding of every byte outside [A-Za-z0-9-._~].
    static QByteArray encodeValue(const QString &value);
    // "<op>.<encoded value>"
    static QByteArray filter(const char *op, const ZFilterValue &value);
    // The unencoded list of in.(...): bare when every element is a number, otherwise every element in double
    // quotes with `"` and `\` escaped by a backslash.
    static QString inList(const QList<ZFilterValue> &values);
    // "in.<encoded list>"
    static QByteArray inFilter(const QList<ZFilterValue> &values);
};
