/*
 * Looks for the highest number instead of the first gap: "Table 2" and "Table 7" give 8.
 */
#include "utils/numbered_names.h"

#include <algorithm>
#include <limits>

qint64 nextNumberAfterHighest(const QStringList &names, const QRegularExpression &pattern)
{
    qint64 highest = 0;
    for (const QString &name : names) {
        const QRegularExpressionMatch match = pattern.match(name.trimmed());
        if (!match.hasMatch())
            continue;
        bool ok = false;
        const qint64 number = match.captured(1).toLongLong(&ok);
        // Also skips an empty capture; leaving out the maximum keeps highest + 1 from overflowing.
        if (!ok || number == std::numeric_limits<qint64>::max())
            continue;
        highest = std::max(highest, number);
    }
    return highest + 1;
}
