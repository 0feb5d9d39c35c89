#pragma once

#include "platform/qr/qr_paint.h"

#include <nlohmann/json.hpp>

#include <QList>
#include <QRgb>

#include <array>

// The kinds of paint for dark modules; they travel in JSON by these names.
enum class ZQrBrushKind {
    solid,
    linearGradient,
};
inline constexpr std::array<const char *, 2> zQrBrushKindNames = {"solid", "linearGradient"};

// A point in a box: x and y from -1 (left, top) to 1 (right, bottom); 0 is the centre.
struct ZQrAlignment {
    double x = 0;
    double y = 0;

    static constexpr ZQrAlignment topLeft() { return {-1, -1}; }
    static constexpr ZQrAlignment bottomRight() { return {1, 1}; }
    friend bool operator==(const ZQrAlignment &, const ZQrAlignment &) = default;
};

// The paint of a design's dark modules. A solid brush has its colour, no colour list and the alignments top-left
// and bottom-right; a gradient brush has black as colour and 2 to 4 colours (once read or normalised).
class ZQrBrush {
public:
    ZQrBrush(ZQrBrushKind kind, QRgb color, QList<QRgb> colors, ZQrAlignment begin, ZQrAlignment end);
    static ZQrBrush solid(QRgb color);
    static ZQrBrush linearGradient(QList<QRgb> colors, ZQrAlignment begin = ZQrAlignment::topLeft(),
                                   ZQrAlignment end = ZQrAlignment::bottomRight());

    // Solid black for anything that is no object.
    static ZQrBrush fromJson(const nlohmann::json &json);
    nlohmann::ordered_json toJson() const;
    ZQrBrush normalized() const;

    // A linear gradient for a gradient brush with at least two colours, else the solid colour.
    ZQrPaint toQrColor() const;
    // The colours that must stand out against the background: all gradient colours, else the solid colour.
    QList<QRgb> contrastColors() const;

    ZQrBrushKind kind() const { return _kind; }
    QRgb color() const { return _color; }
    const QList<QRgb> &colors() const { return _colors; }
    ZQrAlignment begin() const { return _begin; }
    ZQrAlignment end() const { return _end; }

    friend bool operator==(const ZQrBrush &, const ZQrBrush &) = default;

private:
    ZQrBrushKind _kind;
    QRgb _color;
    QList<QRgb> _colors;
    ZQrAlignment _begin;
    ZQrAlignment _end;
};

size_t qHash(const ZQrAlignment &alignment, size_t seed = 0);
size_t qHash(const ZQrBrush &brush, size_t seed = 0);
