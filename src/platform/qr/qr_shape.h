#pragma once

#include "platform/qr/qr_shape_part.h"

#include <optional>

// How a symbol is drawn: one part for the whole symbol, or a composition of a part for the modules, optional parts
// for the three finder patterns and for the timing patterns, and a part for the alignment patterns. Each part of a
// composition paints only its own modules; the modules part paints those that no other part takes.
class ZQrShape {
public:
    explicit ZQrShape(ZQrShapePart whole);
    static ZQrShape composition(ZQrShapePart modules, std::optional<ZQrShapePart> finderPatterns,
                                std::optional<ZQrShapePart> timingPatterns, ZQrShapePart alignmentPatterns);

    const ZQrShapePart &modules() const { return _modules; }
    const std::optional<ZQrShapePart> &finderPatterns() const { return _finderPatterns; }
    const std::optional<ZQrShapePart> &timingPatterns() const { return _timingPatterns; }
    const std::optional<ZQrShapePart> &alignmentPatterns() const { return _alignmentPatterns; }

    friend bool operator==(const ZQrShape &, const ZQrShape &) = default;

private:
    ZQrShapePart _modules;
    std::optional<ZQrShapePart> _finderPatterns;
    std::optional<ZQrShapePart> _timingPatterns;
    std::optional<ZQrShapePart> _alignmentPatterns;
};
