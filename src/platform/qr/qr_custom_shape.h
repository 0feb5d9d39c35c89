#pragma once

#include "platform/qr/qr_paint_context.h"

// A part of the symbol that the application paints itself (the painter hands it the context and expects it to
// draw its part of the symbol).
class ZQrCustomShape {
public:
    virtual ~ZQrCustomShape() = default;
    virtual void paint(const ZQrPaintContext &context) const = 0;
    // Value comparison of two shapes of the same kind, for comparing decorations.
    virtual bool equals(const ZQrCustomShape &other) const = 0;
};
