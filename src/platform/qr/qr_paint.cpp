/*
 * Builds solid and gradient paints and turns them into Qt brushes. Gradient ends stay relative
 * until brushFor maps them onto a rectangle.
 */
#include "platform/qr/qr_paint.h"

#include <QLinearGradient>

ZQrPaint ZQrPaint::solid(QRgb color)
{
    ZQrPaint paint;
    paint._color = color;
    return paint;
}

ZQrPaint ZQrPaint::linearGradient(QList<QRgb> colors, QPointF begin, QPointF end)
{
    if (colors.size() < 2)
        return solid(colors.isEmpty() ? 0xFF000000 : colors.first());
    ZQrPaint paint;
    paint._colors = std::move(colors);
    paint._begin = begin;
    paint._end = end;
    return paint;
}

QBrush ZQrPaint::brushFor(const QRectF &rect) const
{
    if (!isGradient())
        return QBrush(QColor::fromRgba(_color));
    const auto at = [&rect](QPointF alignment) {
        // Maps -1..1 to the rectangle's edges: with left 10 and width 200, x = 0 gives 110.
        return QPointF(rect.left() + (alignment.x() + 1) / 2 * rect.width(),
                       rect.top() + (alignment.y() + 1) / 2 * rect.height());
    };
    QLinearGradient gradient(at(_begin), at(_end));
    // At least 1, as a gradient has two colours or more, so the division below is valid. Three
    // colours land at 0, 0.5 and 1.
    const qsizetype last = _colors.size() - 1;
    for (qsizetype i = 0; i <= last; ++i)
        gradient.setColorAt(double(i) / double(last), QColor::fromRgba(_colors.at(i)));
    return QBrush(gradient);
}
