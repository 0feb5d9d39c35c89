#pragma once

#include "platform/qr/qr_decoration.h"
#include "platform/qr/qr_matrix.h"

#include <QImage>
#include <QPainter>
#include <QRectF>

// Paints a QR symbol with a decoration. The target square holds the quiet zone and the symbol; one module is
// target width / (modules + 2 x quiet zone). Each part of the shape is filled as one path, so neighbouring modules
// join without seams and a gradient runs across the whole symbol. The embedded image is painted last.
class ZQrPainter {
public:
    static void paint(QPainter &painter, const QRectF &target, const ZQrMatrix &matrix,
                      const ZQrDecoration &decoration);
    // A square image of `edge` pixels (ARGB32 premultiplied).
    static QImage render(const ZQrMatrix &matrix, const ZQrDecoration &decoration, int edge);
    // The painting rectangle of the symbol inside `target` (without the quiet zone).
    static QRectF paintingRect(const QRectF &target, const ZQrMatrix &matrix, const ZQrDecoration &decoration);
    // The rectangle of the embedded image inside the painting rectangle: centred, aspect ratio kept, inside a square
    // of the image scale's share of the symbol width; empty without a loaded image.
    static QRectF embeddedImageRect(const QRectF &paintingRect, const ZQrDecoration &decoration);
};
