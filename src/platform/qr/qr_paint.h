#pragma once

#include <QBrush>
#include <QColor>
#include <QList>
#include <QPointF>
#include <QRectF>

// The paint of dark modules: one solid colour, or a linear gradient whose begin and end are alignments in the
// symbol's painting rectangle (x and y from -1 at the left or top to 1 at the right or bottom), so one gradient
// runs across the whole code. The colours of a gradient are spread evenly from begin to end.
class ZQrPaint {
public:
    static ZQrPaint solid(QRgb color);
    // Needs at least two colours; with fewer it paints the first one (or black) solid.
    static ZQrPaint linearGradient(QList<QRgb> colors, QPointF begin, QPointF end);

    bool isGradient() const { return _colors.size() >= 2; }
    QRgb color() const { return _color; }
    const QList<QRgb> &colors() const { return _colors; }
    QPointF begin() const { return _begin; }
    QPointF end() const { return _end; }

    // A brush for painting inside `rect` (the symbol's painting rectangle).
    QBrush brushFor(const QRectF &rect) const;

    friend bool operator==(const ZQrPaint &, const ZQrPaint &) = default;

private:
    QRgb _color = 0xFF000000;
    QList<QRgb> _colors;
    QPointF _begin{-1, -1};
    QPointF _end{1, 1};
};
