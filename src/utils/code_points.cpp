/*
 * Walks UTF-16 units to cut text at a code point boundary, and scans text for white space, adding
 * U+FEFF because QChar::isSpace() does not accept it.
 */
#include "utils/code_points.h"

#include <algorithm>

QString truncateToCodePoints(const QString &text, qsizetype count)
{
    if (count <= 0)
        return {};
    qsizetype units = 0;
    qsizetype points = 0;
    while (units < text.size() && points < count) {
        // The size check keeps at(units + 1) inside a text that ends in a high surrogate.
        const bool pair =
            text.at(units).isHighSurrogate() && units + 1 < text.size() && text.at(units + 1).isLowSurrogate();
        units += pair ? 2 : 1;
        ++points;
    }
    return units == text.size() ? text : text.left(units);
}

bool isWhiteSpaceCharacter(QChar c) { return c.isSpace() || c.unicode() == 0xFEFF; }

bool containsWhiteSpace(const QString &text) { return std::any_of(text.begin(), text.end(), isWhiteSpaceCharacter); }
