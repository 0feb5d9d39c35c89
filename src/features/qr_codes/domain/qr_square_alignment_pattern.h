#pragma once

#include "platform/qr/qr_custom_shape.h"
#include "platform/qr/qr_paint.h"

#include <QRectF>

// The alignment patterns of the "squares" module shape: for each 5 x 5 pattern a square ring of one module's width
// over its 16 outer modules and its centre module filled, always at full module size. Patterns under the embedded
// image are left out.
class ZQrSquareAlignmentPattern : public ZQrCustomShape {
public:
    explicit ZQrSquareAlignmentPattern(ZQrPaint paint);

    void paint(const ZQrPaintContext &context) const override;
    bool equals(const ZQrCustomShape &other) const override;

    // The 25 modules of the pattern whose top-left module is `origin`, inside the painting rectangle.
    static QRectF patternRect(QPoint origin, const ZQrPaintContext &context);

private:
    ZQrPaint _paint;
};
