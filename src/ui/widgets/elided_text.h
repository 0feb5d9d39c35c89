#pragma once

#include <QFontMetrics>
#include <QString>

// One line of text from data cut to a width. Measuring a text with Qt shapes all of it on every call, and a name or
// comment of thousands of emoji costs seconds to shape: these measure a start of the text that is just wider than the
// width asked for, so their cost follows the width, not the text.
class ZElidedText {
public:
    // `text` cut with an ellipsis at its end to fit `width` pixels; the text itself when it fits.
    static QString elideRight(const QFontMetrics &metrics, const QString &text, int width);
    // The width of `text`, or `cap` when it is wider than that.
    static int advance(const QFontMetrics &metrics, const QString &text, int cap);

private:
    // A start of `text` in whole grapheme clusters that is wider than `width` pixels; the text when it is not.
    static QString measuredStart(const QFontMetrics &metrics, const QString &text, int width);
};
