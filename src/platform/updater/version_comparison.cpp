/*
 * Reduces each version to a list of digit runs and compares the lists part by part, the first
 * difference deciding. Parts stay text throughout, so no number is ever parsed.
 */
#include "platform/updater/version_comparison.h"

namespace {

// QChar::isDigit would also accept digits of other scripts, which the length and lexical
// comparison cannot rank.
bool isAsciiDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// Both texts are digit runs without leading zeros: the longer is the greater, else the lexical order decides.
int compareParts(const QString &a, const QString &b)
{
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    const int order = QString::compare(a, b);
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

} // namespace

QStringList ZVersionComparison::extractParts(const QString &version)
{
    QStringList parts;
    qsizetype i = 0;
    while (i < version.size()) {
        if (!isAsciiDigit(version.at(i))) {
            ++i;
            continue;
        }
        qsizetype start = i;
        while (i < version.size() && isAsciiDigit(version.at(i)))
            ++i;
        qsizetype end = i;
        // Stops before the last digit, so "007" becomes "7" and "000" keeps one "0". compareParts
        // needs this, since it takes the longer text as greater.
        while (start < end - 1 && version.at(start) == QLatin1Char('0'))
            ++start;
        parts.append(version.mid(start, end - start));
    }
    return parts;
}

int ZVersionComparison::compare(const QString &a, const QString &b)
{
    const QStringList left = extractParts(a);
    const QStringList right = extractParts(b);
    const qsizetype count = std::max(left.size(), right.size());
    const QString zero = QStringLiteral("0");
    // For "1.10.0" and "1.9.9" the first parts tie, then "10" beats "9" by length and 1 is
    // returned.
    for (qsizetype i = 0; i < count; ++i) {
        const int order = compareParts(i < left.size() ? left.at(i) : zero, i < right.size() ? right.at(i) : zero);
        if (order != 0)
            return order;
    }
    return 0;
}
