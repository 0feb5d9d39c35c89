/*
 * Reads, writes, tidies and hashes the paint of a QR code's dark modules. fromJson() and
 * normalized() apply the same limits: four colours at most, a gradient only from two colours on,
 * and alignments within -1..1. A brush from the constructor or from linearGradient() is unchecked
 * until normalized() is called, so its colour list can have any length. toQrColor() then turns the
 * brush into the paint for drawing, and contrastColors() lists the colours to compare with the
 * background.
 */
#include "features/qr_codes/domain/qr_brush.h"

#include "features/qr_codes/domain/qr_design_json.h"

#include <QHashFunctions>

#include <cmath>

namespace {

constexpr QRgb black = 0xFF000000;

ZQrAlignment alignmentFromJson(const nlohmann::json &json, ZQrAlignment fallback)
{
    if (!json.is_object())
        return fallback;
    return {qr_design_json::finiteClamped(qr_design_json::member(json, "x"), fallback.x, -1, 1),
            qr_design_json::finiteClamped(qr_design_json::member(json, "y"), fallback.y, -1, 1)};
}

nlohmann::ordered_json alignmentToJson(ZQrAlignment alignment)
{
    nlohmann::ordered_json json;
    json["x"] = alignment.x;
    json["y"] = alignment.y;
    return json;
}

ZQrAlignment normalizedAlignment(ZQrAlignment alignment, ZQrAlignment fallback)
{
    // std::clamp returns NaN unchanged, so the check must come first. One bad coordinate replaces
    // the whole point.
    if (!std::isfinite(alignment.x) || !std::isfinite(alignment.y))
        return fallback;
    return {std::clamp(alignment.x, -1.0, 1.0), std::clamp(alignment.y, -1.0, 1.0)};
}

} // namespace

ZQrBrush::ZQrBrush(ZQrBrushKind kind, QRgb color, QList<QRgb> colors, ZQrAlignment begin, ZQrAlignment end)
    : _kind(kind), _color(color), _colors(std::move(colors)), _begin(begin), _end(end)
{}

ZQrBrush ZQrBrush::solid(QRgb color)
{
    return ZQrBrush(ZQrBrushKind::solid, color, {}, ZQrAlignment::topLeft(), ZQrAlignment::bottomRight());
}

ZQrBrush ZQrBrush::linearGradient(QList<QRgb> colors, ZQrAlignment begin, ZQrAlignment end)
{
    return ZQrBrush(ZQrBrushKind::linearGradient, black, std::move(colors), begin, end);
}

ZQrBrush ZQrBrush::fromJson(const nlohmann::json &json)
{
    if (!json.is_object())
        return solid(black);
    const auto kind =
        qr_design_json::enumByName(zQrBrushKindNames, qr_design_json::member(json, "kind"), ZQrBrushKind::solid);
    if (kind == ZQrBrushKind::solid)
        return solid(qr_design_json::colorFrom(qr_design_json::member(json, "color"), black));
    QList<QRgb> colors;
    const nlohmann::json &list = qr_design_json::member(json, "colors");
    if (list.is_array()) {
        // Each entry read gives one colour and a fifth or later one is ignored, so six entries
        // make a gradient of the first four.
        for (std::size_t i = 0; i < list.size() && i < 4; ++i)
            colors << qr_design_json::colorFrom(list[i], black);
    }
    if (colors.isEmpty())
        return solid(black);
    if (colors.size() == 1)
        return solid(colors.first());
    return linearGradient(colors, alignmentFromJson(qr_design_json::member(json, "begin"), ZQrAlignment::topLeft()),
                          alignmentFromJson(qr_design_json::member(json, "end"), ZQrAlignment::bottomRight()));
}

nlohmann::ordered_json ZQrBrush::toJson() const
{
    nlohmann::ordered_json json;
    // The enum value is the index into the names, so both must keep the same order.
    json["kind"] = zQrBrushKindNames[std::size_t(_kind)];
    if (_kind == ZQrBrushKind::solid) {
        // Colours travel as plain numbers with alpha in the top byte: opaque black is 4278190080.
        json["color"] = quint32(_color);
        return json;
    }
    nlohmann::ordered_json colors = nlohmann::ordered_json::array();
    for (QRgb color : _colors)
        colors.push_back(quint32(color));
    json["colors"] = colors;
    json["begin"] = alignmentToJson(_begin);
    json["end"] = alignmentToJson(_end);
    return json;
}

ZQrBrush ZQrBrush::normalized() const
{
    if (_kind == ZQrBrushKind::solid)
        return solid(_color);
    const QList<QRgb> colors = _colors.mid(0, 4);
    // Without any listed colour the brush's own colour is used, which is black if linearGradient()
    // made it.
    if (colors.isEmpty())
        return solid(_color);
    if (colors.size() == 1)
        return solid(colors.first());
    return linearGradient(colors, normalizedAlignment(_begin, ZQrAlignment::topLeft()),
                          normalizedAlignment(_end, ZQrAlignment::bottomRight()));
}

ZQrPaint ZQrBrush::toQrColor() const
{
    // With fewer than two colours there is nothing to blend, so the brush paints its single
    // colour.
    if (_kind == ZQrBrushKind::linearGradient && _colors.size() >= 2)
        return ZQrPaint::linearGradient(_colors, QPointF(_begin.x, _begin.y), QPointF(_end.x, _end.y));
    return ZQrPaint::solid(_color);
}

QList<QRgb> ZQrBrush::contrastColors() const
{
    if (_kind == ZQrBrushKind::linearGradient && !_colors.isEmpty())
        return _colors;
    return {_color};
}

size_t qHash(const ZQrAlignment &alignment, size_t seed) { return qHashMulti(seed, alignment.x, alignment.y); }

// Covers the same five fields as the defaulted operator==, so equal brushes get equal hashes. A
// new field belongs in the hash as well.
size_t qHash(const ZQrBrush &brush, size_t seed)
{
    return qHashMulti(seed, int(brush.kind()), brush.color(), qHashRange(brush.colors().begin(), brush.colors().end()),
                      brush.begin(), brush.end());
}
