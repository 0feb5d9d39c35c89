#pragma once

#include "platform/qr/qr_custom_shape.h"
#include "platform/qr/qr_paint.h"

#include <memory>

// One way of drawing a set of modules of a QR symbol.
// - smooth: dark modules as connected areas whose outer corners are rounded (roundness 0 to 1).
// - squares: every dark module a square of side density x module; corners rounded by `rounding` (0 to 1);
//   optionally each finder pattern drawn as one figure of ring and centre square.
// - dots: every dark module a circle of diameter density x module; optionally finder and alignment patterns
//   drawn as one rounded figure each.
// - custom: a shape of the application's own.
// Unified figures are always drawn at full module size, whatever the density.
class ZQrShapePart {
public:
    enum class Kind {
        smooth,
        squares,
        dots,
        custom,
    };

    static ZQrShapePart smooth(ZQrPaint paint, double roundness = 1);
    static ZQrShapePart squares(ZQrPaint paint, double density = 1, double rounding = 0,
                                bool unifiedFinderPattern = true);
    static ZQrShapePart dots(ZQrPaint paint, double density = 1, bool unifiedFinderPattern = true,
                             bool unifiedAlignmentPattern = true);
    static ZQrShapePart custom(std::shared_ptr<const ZQrCustomShape> shape);

    Kind kind() const { return _kind; }
    const ZQrPaint &paint() const { return _paint; }
    double density() const { return _density; }
    // The roundness of a smooth part, the corner rounding of a squares part.
    double rounding() const { return _rounding; }
    bool unifiedFinderPattern() const { return _unifiedFinderPattern; }
    bool unifiedAlignmentPattern() const { return _unifiedAlignmentPattern; }
    const std::shared_ptr<const ZQrCustomShape> &customShape() const { return _custom; }

    friend bool operator==(const ZQrShapePart &a, const ZQrShapePart &b);

private:
    ZQrShapePart() = default;

    Kind _kind = Kind::squares;
    ZQrPaint _paint;
    double _density = 1;
    double _rounding = 0;
    bool _unifiedFinderPattern = false;
    bool _unifiedAlignmentPattern = false;
    std::shared_ptr<const ZQrCustomShape> _custom;
};
