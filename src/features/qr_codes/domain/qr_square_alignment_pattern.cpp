/*
 * Draws each alignment pattern as a stroked ring and a filled centre. Positions come from the
 * matrix in modules, patternRect scales them to painter coordinates, and one brush made for the
 * whole painting rectangle serves them all.
 */
#include "features/qr_codes/domain/qr_square_alignment_pattern.h"

#include <QPen>

ZQrSquareAlignmentPattern::ZQrSquareAlignmentPattern(ZQrPaint paint) : _paint(std::move(paint)) {}

QRectF ZQrSquareAlignmentPattern::patternRect(QPoint origin, const ZQrPaintContext &context)
{
    const qreal m = context.moduleDimension;
    return QRectF(origin.x() * m, origin.y() * m, 5 * m, 5 * m).translated(context.paintingRect.topLeft());
}

void ZQrSquareAlignmentPattern::paint(const ZQrPaintContext &context) const
{
    const qreal m = context.moduleDimension;
    const QBrush brush = _paint.brushFor(context.paintingRect);
    QPainter &painter = context.painter;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    QPen stroke(brush, m, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    for (const QPoint &origin : context.matrix.alignmentPatterns()) {
        const QRectF rect = patternRect(origin, context);
        // A pattern under the embedded image is left out like every module there.
        if (!context.clearedRect.isEmpty() && rect.intersects(context.clearedRect))
            continue;
        painter.setPen(stroke);
        painter.setBrush(Qt::NoBrush);
        // The pen is centred on its path, so the half-module inset keeps the ring inside the
        // pattern: with m = 10 the path runs from 5 to 45 and the ink from 0 to 50.
        painter.drawRect(rect.adjusted(m / 2, m / 2, -m / 2, -m / 2));
        painter.fillRect(rect.adjusted(2 * m, 2 * m, -2 * m, -2 * m), brush);
    }
    painter.restore();
}

bool ZQrSquareAlignmentPattern::equals(const ZQrCustomShape &other) const
{
    const auto *pattern = dynamic_cast<const ZQrSquareAlignmentPattern *>(&other);
    return pattern && pattern->_paint == _paint;
}
