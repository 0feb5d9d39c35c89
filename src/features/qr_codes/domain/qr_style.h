#pragma once

#include "features/qr_codes/domain/qr_brush.h"
#include "platform/qr/qr_shape.h"

#include <nlohmann/json.hpp>

#include <QRgb>

#include <array>
#include <optional>

// The module shapes of a design's QR code; they travel in JSON by these names.
enum class ZQrShapeKind {
    smooth,
    squares,
    dots,
    custom,
};
inline constexpr std::array<const char *, 4> zQrShapeKindNames = {"smooth", "squares", "dots", "custom"};

// The look of a design's QR code: module shape, the share of a module cell a dark module fills, the paint of the
// dark modules, the code's background and the logo width as a share of the code's width.
class ZQrStyle {
public:
    ZQrStyle(ZQrShapeKind shape, double moduleDensity, ZQrBrush foreground, QRgb backgroundColor, double logoScale);
    // Squares, density 1, solid black on white, no logo.
    static ZQrStyle defaultStyle();

    struct Changes {
        std::optional<ZQrShapeKind> shape;
        std::optional<double> moduleDensity;
        std::optional<ZQrBrush> foreground;
        std::optional<QRgb> backgroundColor;
        std::optional<double> logoScale;
    };
    // Given fields replace the current ones; nothing is normalised.
    ZQrStyle copyWith(const Changes &changes) const;

    // The default style for anything that is no object.
    static ZQrStyle fromJson(const nlohmann::json &json);
    nlohmann::ordered_json toJson() const;
    ZQrStyle normalized() const;

    // How the QR painter draws this style.
    ZQrShape toQrShape() const;

    ZQrShapeKind shape() const { return _shape; }
    double moduleDensity() const { return _moduleDensity; }
    const ZQrBrush &foreground() const { return _foreground; }
    QRgb backgroundColor() const { return _backgroundColor; }
    double logoScale() const { return _logoScale; }

    friend bool operator==(const ZQrStyle &, const ZQrStyle &) = default;

private:
    ZQrShapeKind _shape;
    double _moduleDensity;
    ZQrBrush _foreground;
    QRgb _backgroundColor;
    double _logoScale;
};

size_t qHash(const ZQrStyle &style, size_t seed = 0);
