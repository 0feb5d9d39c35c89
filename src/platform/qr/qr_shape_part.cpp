/*
 * Creates shape parts through one factory per kind and compares them. The factories clamp their
 * numeric settings to 0 to 1 and leave the settings their kind does not take at the defaults, so
 * that those compare equal.
 */
#include "platform/qr/qr_shape_part.h"

#include <algorithm>

ZQrShapePart ZQrShapePart::smooth(ZQrPaint paint, double roundness)
{
    ZQrShapePart part;
    part._kind = Kind::smooth;
    part._paint = std::move(paint);
    // A roundness of 1.7 is stored as 1, one of -0.2 as 0.
    part._rounding = std::clamp(roundness, 0.0, 1.0);
    return part;
}

ZQrShapePart ZQrShapePart::squares(ZQrPaint paint, double density, double rounding, bool unifiedFinderPattern)
{
    ZQrShapePart part;
    part._kind = Kind::squares;
    part._paint = std::move(paint);
    part._density = std::clamp(density, 0.0, 1.0);
    part._rounding = std::clamp(rounding, 0.0, 1.0);
    part._unifiedFinderPattern = unifiedFinderPattern;
    return part;
}

ZQrShapePart ZQrShapePart::dots(ZQrPaint paint, double density, bool unifiedFinderPattern, bool unifiedAlignmentPattern)
{
    ZQrShapePart part;
    part._kind = Kind::dots;
    part._paint = std::move(paint);
    part._density = std::clamp(density, 0.0, 1.0);
    part._unifiedFinderPattern = unifiedFinderPattern;
    part._unifiedAlignmentPattern = unifiedAlignmentPattern;
    return part;
}

ZQrShapePart ZQrShapePart::custom(std::shared_ptr<const ZQrCustomShape> shape)
{
    ZQrShapePart part;
    part._kind = Kind::custom;
    part._custom = std::move(shape);
    return part;
}

bool operator==(const ZQrShapePart &a, const ZQrShapePart &b)
{
    if (a._kind != b._kind || !(a._paint == b._paint) || a._density != b._density || a._rounding != b._rounding
        || a._unifiedFinderPattern != b._unifiedFinderPattern
        || a._unifiedAlignmentPattern != b._unifiedAlignmentPattern)
        return false;
    // The same object on both sides, or none on both, is equal without asking the shape. Past this
    // point one pointer may still be null, hence the checks before the dereference.
    if (a._custom == b._custom)
        return true;
    return a._custom && b._custom && a._custom->equals(*b._custom);
}
