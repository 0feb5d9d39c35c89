#pragma once

#include <QString>

// A guest's or an owner's own words (a comment, a quote, a restaurant or table name) as the console draws them: the
// white space before and after them is left out, and so is every control character but the line break (a tab is a
// space, a carriage return a line break), since a font draws those as boxes. A text with nothing left to draw reads
// as `whenEmpty`.
QString displayText(const QString &text, const QString &whenEmpty = {});
