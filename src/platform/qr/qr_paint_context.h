#pragma once

#include "platform/qr/qr_matrix.h"

#include <QPainter>
#include <QRectF>

// What a shape of the application's own gets to paint with: the painter, the symbol's painting rectangle (inside
// the quiet zone), the module matrix, the text direction, the side length of one module and the rectangle of the
// embedded image, where no module may be drawn (empty without an image).
struct ZQrPaintContext {
    QPainter &painter;
    QRectF paintingRect;
    const ZQrMatrix &matrix;
    Qt::LayoutDirection direction = Qt::LeftToRight;
    qreal moduleDimension = 1;
    QRectF clearedRect;
};
