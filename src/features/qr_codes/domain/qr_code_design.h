#pragma once

#include "features/qr_codes/domain/qr_scan_warning.h"
#include "features/qr_codes/domain/qr_style.h"
#include "features/qr_codes/domain/qr_text_block.h"
#include "platform/qr/qr_decoration.h"

#include <nlohmann/json.hpp>

#include <QImage>
#include <QList>
#include <QRgb>
#include <QString>
#include <QUrl>

#include <optional>

// How one table card looks: frame size, padding, colours and border in millimetres, the QR code's style, up to
// eight text lines around the code and an optional logo link. Immutable value; stored per restaurant as JSON.
class ZQrCodeDesign {
public:
    static constexpr int maxTextBlocks = 8;

    ZQrCodeDesign(std::optional<QString> id, QString templateId, QString name, double frameWidthMm,
                  double frameHeightMm, double qrSizeMm, double cardPaddingMm, QRgb cardBackgroundColor,
                  bool showBorder, QRgb borderColor, double borderRadiusMm, ZQrStyle qrStyle,
                  QList<ZQrTextBlock> textBlocks, std::optional<QString> logoUrl,
                  std::optional<QString> backgroundImageUrl);

    struct Changes {
        std::optional<QString> id;
        bool clearId = false; // wins over `id`
        std::optional<QString> templateId;
        std::optional<QString> name;
        std::optional<double> frameWidthMm;
        std::optional<double> frameHeightMm;
        std::optional<double> qrSizeMm;
        std::optional<QRgb> cardBackgroundColor;
        std::optional<bool> showBorder;
        std::optional<ZQrStyle> qrStyle;
        std::optional<QList<ZQrTextBlock>> textBlocks;
        std::optional<QString> logoUrl;
        bool clearLogoUrl = false; // wins over `logoUrl`
    };
    // Given fields replace the current ones; padding, border colour, corner radius and background image are always
    // copied. Nothing is normalised.
    ZQrCodeDesign copyWith(const Changes &changes) const;

    // Reads every field with its default for a missing or bad value, then normalises. Never fails on a bad value;
    // a non-object argument is read as an empty object.
    static ZQrCodeDesign fromJson(const nlohmann::json &json);
    nlohmann::ordered_json toJson(bool includeId = true) const;

    // Every value inside its bounds: frame 50 to 160 mm, padding and QR size fitted to the shorter side, at most
    // eight text blocks with distinct ids, texts cut, only safe http(s) links kept.
    ZQrCodeDesign normalizedForRendering() const;

    // The link of the logo when one is set and the style gives it room (logo scale above 0).
    std::optional<QUrl> logoImageProvider() const;
    // The decoration the QR painter draws this design's code with: `embeddedImage` when given, else the logo link
    // (to be loaded by the caller) when `includeLogo`; no image at all with a logo scale of 0.
    ZQrDecoration toQrDecoration(const std::optional<QImage> &embeddedImage = std::nullopt,
                                 bool includeLogo = true) const;
    // What may keep phones from scanning the code, read from the design as it is.
    QList<ZQrScanWarning> scanWarnings() const;

    const std::optional<QString> &id() const { return _id; }
    const QString &templateId() const { return _templateId; }
    const QString &name() const { return _name; }
    double frameWidthMm() const { return _frameWidthMm; }
    double frameHeightMm() const { return _frameHeightMm; }
    double qrSizeMm() const { return _qrSizeMm; }
    double cardPaddingMm() const { return _cardPaddingMm; }
    QRgb cardBackgroundColor() const { return _cardBackgroundColor; }
    bool showBorder() const { return _showBorder; }
    QRgb borderColor() const { return _borderColor; }
    double borderRadiusMm() const { return _borderRadiusMm; }
    const ZQrStyle &qrStyle() const { return _qrStyle; }
    const QList<ZQrTextBlock> &textBlocks() const { return _textBlocks; }
    const std::optional<QString> &logoUrl() const { return _logoUrl; }
    const std::optional<QString> &backgroundImageUrl() const { return _backgroundImageUrl; }

    friend bool operator==(const ZQrCodeDesign &, const ZQrCodeDesign &) = default;

private:
    std::optional<QString> _id;
    QString _templateId;
    QString _name;
    double _frameWidthMm;
    double _frameHeightMm;
    double _qrSizeMm;
    double _cardPaddingMm;
    QRgb _cardBackgroundColor;
    bool _showBorder;
    QRgb _borderColor;
    double _borderRadiusMm;
    ZQrStyle _qrStyle;
    QList<ZQrTextBlock> _textBlocks;
    std::optional<QString> _logoUrl;
    std::optional<QString> _backgroundImageUrl;
};

size_t qHash(const ZQrCodeDesign &design, size_t seed = 0);

// The text with the restaurant placeholders ("{restaurantName}", "{Restaurant}", "{restaurant}",
// "{Restaurantname}") and then the table placeholders ("{tableName}", "{Tisch}") replaced, one after the other,
// and trimmed. Placeholders are case-sensitive.
QString resolveTemplateText(const QString &text, const QString &restaurantName, const QString &tableName);

// The WCAG 2.0 relative luminance of a colour (alpha ignored), 0 to 1.
double qrRelativeLuminance(QRgb color);

// The WCAG 2.0 contrast ratio of two colours (alpha ignored), 1 to 21.
double qrContrastRatio(QRgb a, QRgb b);
