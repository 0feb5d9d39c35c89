/*
 * Holds the look of a QR code as an immutable-style value that is read from JSON, changed by
 * copying, and finally turned into the shape parts the painter uses. Reading and normalized()
 * apply the same limits to density and logo scale, while the constructor and copyWith take values
 * as given. The foreground brush becomes one paint shared by all parts of the shape.
 */
#include "features/qr_codes/domain/qr_style.h"

#include "features/qr_codes/domain/qr_design_json.h"
#include "features/qr_codes/domain/qr_square_alignment_pattern.h"

#include <QHashFunctions>

namespace {

constexpr QRgb white = 0xFFFFFFFF;

} // namespace

ZQrStyle::ZQrStyle(ZQrShapeKind shape, double moduleDensity, ZQrBrush foreground, QRgb backgroundColor,
                   double logoScale)
    : _shape(shape), _moduleDensity(moduleDensity), _foreground(std::move(foreground)),
      _backgroundColor(backgroundColor), _logoScale(logoScale)
{}

ZQrStyle ZQrStyle::defaultStyle() { return ZQrStyle(ZQrShapeKind::squares, 1, ZQrBrush::solid(0xFF000000), white, 0); }

ZQrStyle ZQrStyle::copyWith(const Changes &changes) const
{
    // An unset change keeps the current value; a set one wins even when it is zero, so a logo
    // scale of 0 does replace the old scale.
    return ZQrStyle(changes.shape.value_or(_shape), changes.moduleDensity.value_or(_moduleDensity),
                    changes.foreground.value_or(_foreground), changes.backgroundColor.value_or(_backgroundColor),
                    changes.logoScale.value_or(_logoScale));
}

ZQrStyle ZQrStyle::fromJson(const nlohmann::json &json)
{
    using namespace qr_design_json;
    // Anything but a JSON object gives the whole default style; inside an object each member falls
    // back on its own.
    if (!json.is_object())
        return defaultStyle();
    const std::optional<nlohmann::json> foreground = jsonMap(member(json, "foreground"));
    return ZQrStyle(enumByName(zQrShapeKindNames, member(json, "shape"), ZQrShapeKind::squares),
                    finiteClamped(member(json, "moduleDensity"), 1, 0.5, 1),
                    ZQrBrush::fromJson(foreground.value_or(nlohmann::json())),
                    colorFrom(member(json, "backgroundColor"), white),
                    finiteClamped(member(json, "logoScale"), 0, 0, 0.25));
}

nlohmann::ordered_json ZQrStyle::toJson() const
{
    nlohmann::ordered_json json;
    // The name is looked up by the enumerator's value, so the name table must stay in the enum's
    // order.
    json["shape"] = zQrShapeKindNames[std::size_t(_shape)];
    json["moduleDensity"] = _moduleDensity;
    json["foreground"] = _foreground.toJson();
    // Written as an unsigned number with alpha in the top byte: opaque white is 4294967295.
    json["backgroundColor"] = quint32(_backgroundColor);
    json["logoScale"] = _logoScale;
    return json;
}

ZQrStyle ZQrStyle::normalized() const
{
    return ZQrStyle(_shape, qr_design_json::finiteClamped(_moduleDensity, 1, 0.5, 1), _foreground.normalized(),
                    _backgroundColor, qr_design_json::finiteClamped(_logoScale, 0, 0, 0.25));
}

ZQrShape ZQrStyle::toQrShape() const
{
    const ZQrPaint paint = _foreground.toQrColor();
    switch (_shape) {
    case ZQrShapeKind::smooth:
        return ZQrShape(ZQrShapePart::smooth(paint, 1));
    case ZQrShapeKind::squares:
        // The square modules take the density, but the alignment patterns get their own painter,
        // which ignores it and draws at full module size.
        return ZQrShape::composition(ZQrShapePart::squares(paint, _moduleDensity, 0, true), std::nullopt, std::nullopt,
                                     ZQrShapePart::custom(std::make_shared<ZQrSquareAlignmentPattern>(paint)));
    case ZQrShapeKind::dots:
        return ZQrShape(ZQrShapePart::dots(paint, _moduleDensity, true, true));
    case ZQrShapeKind::custom:
        return ZQrShape::composition(ZQrShapePart::squares(paint, _moduleDensity, 0, false),
                                     ZQrShapePart::smooth(paint, 1),
                                     ZQrShapePart::dots(paint, _moduleDensity, true, true),
                                     ZQrShapePart::dots(paint, _moduleDensity, true, true));
    }
    // Reached only when the stored kind matches none of the cases above.
    return ZQrShape(ZQrShapePart::squares(paint));
}

size_t qHash(const ZQrStyle &style, size_t seed)
{
    return qHashMulti(seed, int(style.shape()), style.moduleDensity(), style.foreground(), style.backgroundColor(),
                      style.logoScale());
}
