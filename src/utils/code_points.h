#pragma once

#include <QString>

// The first `count` Unicode code points of `text`. A high surrogate followed by a low surrogate is one code point
// and is kept whole; a lone surrogate counts as one. Texts of at most `count` code points come back unchanged.
QString truncateToCodePoints(const QString &text, qsizetype count);

// True for the characters that count as white space in texts that must not hold any (links): Unicode white
// space and the byte-order mark.
bool isWhiteSpaceCharacter(QChar c);
bool containsWhiteSpace(const QString &text);
