/*
 * Fills a shape either from one part, leaving the other three unset, or from four parts, of which
 * only the finder and timing ones may be none.
 */
#include "platform/qr/qr_shape.h"

ZQrShape::ZQrShape(ZQrShapePart whole) : _modules(std::move(whole)) {}

ZQrShape ZQrShape::composition(ZQrShapePart modules, std::optional<ZQrShapePart> finderPatterns,
                               std::optional<ZQrShapePart> timingPatterns, ZQrShapePart alignmentPatterns)
{
    ZQrShape shape(std::move(modules));
    shape._finderPatterns = std::move(finderPatterns);
    shape._timingPatterns = std::move(timingPatterns);
    shape._alignmentPatterns = std::move(alignmentPatterns);
    return shape;
}
