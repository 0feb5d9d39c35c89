/*
 * Builds names that avoid taken ones: design names continue from the highest saved number, while
 * file names probe a set that grows with each result.
 */
#include "features/qr_codes/domain/qr_export_naming.h"

#include "utils/numbered_names.h"

#include <QRegularExpression>

QString ZQrExportNaming::nextGeneratedDesignName(const QStringList &savedNames)
{
    static const QRegularExpression pattern(QStringLiteral("^Design\\s+(\\d+)$"));
    return QStringLiteral("Design ") + QString::number(nextNumberAfterHighest(savedNames, pattern));
}

QString ZQrExportNaming::uniqueFileName(const QString &name, QSet<QString> &used)
{
    if (!used.contains(name)) {
        used.insert(name);
        return name;
    }
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // Splitting at the last dot puts the counter before the extension: a second "menu.pdf" becomes
    // "menu-2.pdf", and a name without a dot gets "-2" at its end.
    const QString stem = dot < 0 ? name : name.left(dot);
    const QString extension = dot < 0 ? QString() : name.mid(dot);
    // At most used.size() candidates are taken, so a free one comes long before the counter could overflow.
    for (qint64 n = 2;; ++n) {
        const QString candidate = stem + QLatin1Char('-') + QString::number(n) + extension;
        if (!used.contains(candidate)) {
            used.insert(candidate);
            return candidate;
        }
    }
}
