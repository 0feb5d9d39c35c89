#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QPainter>
#include <QPointF>
#include <QString>

// A block of text laid out centred, left to right, wrapped at word boundaries (or anywhere inside a word that is
// too long), at most `maxLines` lines; when the text needs more, the last line ends in "...".
//
// The layout is computed once at a fixed reference size and scaled to the requested font size, so its line breaks
// and proportions depend only on the text, the font family and weight and the ratio of maximum width to font
// size: the same block measured in millimetres, in 300-DPI pixels or in screen pixels breaks the same way.
class ZTextBlockLayout {
public:
    struct Style {
        QString family;
        // Font size (the em) in the unit of the layout: pixels, millimetres, ...
        double size = 16;
        int weight = 700;
    };

    static constexpr int defaultMaxLines = 6;

    ZTextBlockLayout(const QString &text, const Style &style, double maxWidth, int maxLines = defaultMaxLines);

    // The widest line and the height of all lines, in the unit of the style's size.
    double width() const { return _width * _scale; }
    double height() const { return _height * _scale; }
    // The texts of the lines as drawn (the last one with "..." when the text was cut).
    QStringList lineTexts() const;

    // Paints the lines, each centred in a column of width() that starts at `topLeft`.
    void paint(QPainter &painter, QPointF topLeft, QColor color) const;

private:
    struct Line {
        QString text;
        double width = 0;
        double y = 0;
    };

    QFont _font;
    double _scale = 1;
    double _width = 0;
    double _height = 0;
    double _ascent = 0;
    QList<Line> _lines;
};
