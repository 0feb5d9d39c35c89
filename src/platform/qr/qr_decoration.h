#pragma once

#include "platform/qr/qr_shape.h"

#include <QImage>
#include <QRgb>
#include <QUrl>

#include <optional>

// An image embedded in the middle of a symbol: centred, its width `scale` x the symbol's width, every module under
// its rectangle left out. `source` names where a caller loads the image from when it is not loaded yet; the painter
// draws only a loaded `image`.
struct ZQrEmbeddedImage {
    QImage image;
    QUrl source;
    double scale = 0;

    friend bool operator==(const ZQrEmbeddedImage &a, const ZQrEmbeddedImage &b)
    {
        return a.image.cacheKey() == b.image.cacheKey() && a.source == b.source && a.scale == b.scale;
    }
};

// How a symbol looks: the background colour (the whole painted square, quiet zone included), the shape, the quiet
// zone in modules and an optional embedded image.
struct ZQrDecoration {
    QRgb backgroundColor = 0xFFFFFFFF;
    ZQrShape shape{ZQrShapePart::squares(ZQrPaint::solid(0xFF000000))};
    int quietZoneModules = 4;
    std::optional<ZQrEmbeddedImage> image;

    friend bool operator==(const ZQrDecoration &, const ZQrDecoration &) = default;
};
