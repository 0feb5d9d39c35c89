#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

// Names the card exports and the designer make up: the next "Design N" for a saved design, and file names made
// unique within one export by "-2", "-3", ... Numbers never overflow: a number with no 64-bit successor is skipped.
class ZQrExportNaming {
public:
    // "Design " and one more than the largest N among names that read "Design N" (trimmed, case-sensitive).
    static QString nextGeneratedDesignName(const QStringList &savedNames);
    // `name` when it is not in `used`, else stem + "-" + n + extension for the first free n from 2; the result is
    // added to `used`. Names compare exactly.
    static QString uniqueFileName(const QString &name, QSet<QString> &used);
};
