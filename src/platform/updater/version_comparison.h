#pragma once

#include <QString>
#include <QStringList>

// Compares version texts by their runs of decimal digits: "1.10.3-beta2" has the parts 1, 10, 3, 2; everything
// else separates parts. A missing part counts as 0, so "1.2" equals "1.2.0" and "1.10.0" is newer than "1.9.9".
// Parts of any length compare exactly (no 64-bit overflow).
class ZVersionComparison {
public:
    ZVersionComparison() = delete;

    // Every run of the digits 0-9, in order, without leading zeros ("0" for a run of zeros).
    static QStringList extractParts(const QString &version);
    // Positive when `a` is newer, negative when older, 0 when equal.
    static int compare(const QString &a, const QString &b);
};
