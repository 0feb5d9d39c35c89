#pragma once

#include <nlohmann/json.hpp>

#include <QRgb>
#include <QString>

#include <array>

// The side of the QR code on which a text line of a designed card stands; travels in JSON by these names.
enum class ZQrTextPosition {
    top,
    bottom,
    left,
    right,
};
inline constexpr std::array<const char *, 4> zQrTextPositionNames = {"top", "bottom", "left", "right"};

// One text line of a designed card: its text may hold the restaurant and table placeholders.
class ZQrTextBlock {
public:
    ZQrTextBlock(QString id, QString text, ZQrTextPosition position, bool visible, double fontSizePt, int fontWeight,
                 QRgb color);

    static ZQrTextBlock fromJson(const nlohmann::json &json);
    nlohmann::ordered_json toJson() const;
    // Id trimmed ("text" when empty) and cut to 64 code points, text cut to 500, size 8 to 28 pt (16 when not
    // finite).
    ZQrTextBlock normalized() const;

    const QString &id() const { return _id; }
    const QString &text() const { return _text; }
    ZQrTextPosition position() const { return _position; }
    bool visible() const { return _visible; }
    double fontSizePt() const { return _fontSizePt; }
    // 100, 200, ..., 900.
    int fontWeight() const { return _fontWeight; }
    QRgb color() const { return _color; }

    friend bool operator==(const ZQrTextBlock &, const ZQrTextBlock &) = default;

private:
    QString _id;
    QString _text;
    ZQrTextPosition _position;
    bool _visible;
    double _fontSizePt;
    int _fontWeight;
    QRgb _color;
};

size_t qHash(const ZQrTextBlock &block, size_t seed = 0);
