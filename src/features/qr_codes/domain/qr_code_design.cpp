/*
 * Holds the value logic of a card design: making changed copies, reading and writing JSON, forcing
 * values into bounds, and deriving what the QR painter and the scan check need. JSON input is read
 * leniently and then passes through normalizedForRendering(), whereas the constructor, copyWith()
 * and toJson() take values as they stand. Normalising returns a new object and leaves the old one
 * alone, so callers must use the result. The free functions at the end fill in text placeholders
 * and compute the colour contrast that scanWarnings() holds against its threshold.
 */
#include "features/qr_codes/domain/qr_code_design.h"

#include "features/qr_codes/domain/qr_design_json.h"

#include <QHashFunctions>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Colours are 0xAARRGGBB, so the leading FF makes both defaults fully opaque.
constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb defaultBorder = 0xFF111111;

// The worst colour decides: the lowest ratio against the background is the result. An empty list
// gives 0, below the smallest real ratio of 1, so scanWarnings() then reports low contrast.
double minimumContrastRatio(const QList<QRgb> &colors, QRgb background)
{
    if (colors.isEmpty())
        return 0;
    double lowest = std::numeric_limits<double>::infinity();
    for (QRgb color : colors)
        lowest = std::min(lowest, qrContrastRatio(color, background));
    return lowest;
}

} // namespace

// Stores its arguments unchecked; out-of-range sizes stay in the object until
// normalizedForRendering() makes a corrected copy.
ZQrCodeDesign::ZQrCodeDesign(std::optional<QString> id, QString templateId, QString name, double frameWidthMm,
                             double frameHeightMm, double qrSizeMm, double cardPaddingMm, QRgb cardBackgroundColor,
                             bool showBorder, QRgb borderColor, double borderRadiusMm, ZQrStyle qrStyle,
                             QList<ZQrTextBlock> textBlocks, std::optional<QString> logoUrl,
                             std::optional<QString> backgroundImageUrl)
    : _id(std::move(id)), _templateId(std::move(templateId)), _name(std::move(name)), _frameWidthMm(frameWidthMm),
      _frameHeightMm(frameHeightMm), _qrSizeMm(qrSizeMm), _cardPaddingMm(cardPaddingMm),
      _cardBackgroundColor(cardBackgroundColor), _showBorder(showBorder), _borderColor(borderColor),
      _borderRadiusMm(borderRadiusMm), _qrStyle(std::move(qrStyle)), _textBlocks(std::move(textBlocks)),
      _logoUrl(std::move(logoUrl)), _backgroundImageUrl(std::move(backgroundImageUrl))
{}

ZQrCodeDesign ZQrCodeDesign::copyWith(const Changes &changes) const
{
    ZQrCodeDesign copy = *this;
    // An empty optional means "keep", so removing the id needs a flag of its own. The logo link
    // below works the same way.
    if (changes.clearId)
        copy._id.reset();
    else if (changes.id)
        copy._id = changes.id;
    if (changes.templateId)
        copy._templateId = *changes.templateId;
    if (changes.name)
        copy._name = *changes.name;
    if (changes.frameWidthMm)
        copy._frameWidthMm = *changes.frameWidthMm;
    if (changes.frameHeightMm)
        copy._frameHeightMm = *changes.frameHeightMm;
    if (changes.qrSizeMm)
        copy._qrSizeMm = *changes.qrSizeMm;
    if (changes.cardBackgroundColor)
        copy._cardBackgroundColor = *changes.cardBackgroundColor;
    if (changes.showBorder)
        copy._showBorder = *changes.showBorder;
    if (changes.qrStyle)
        copy._qrStyle = *changes.qrStyle;
    if (changes.textBlocks)
        copy._textBlocks = *changes.textBlocks;
    if (changes.clearLogoUrl)
        copy._logoUrl.reset();
    else if (changes.logoUrl)
        copy._logoUrl = changes.logoUrl;
    return copy;
}

ZQrCodeDesign ZQrCodeDesign::fromJson(const nlohmann::json &json)
{
    using namespace qr_design_json;
    QList<ZQrTextBlock> blocks;
    const nlohmann::json &list = member(json, "textBlocks");
    if (list.is_array()) {
        // The cap counts places in the list, not accepted blocks: if the first of ten entries is a
        // number, places 1 to 7 are still read and seven blocks result.
        for (std::size_t i = 0; i < list.size() && i < std::size_t(maxTextBlocks); ++i) {
            if (list[i].is_object())
                blocks << ZQrTextBlock::fromJson(list[i]);
        }
    }
    // When jsonMap() yields nothing, ZQrStyle::fromJson receives a JSON null and has to cope with
    // it.
    const std::optional<nlohmann::json> style = jsonMap(member(json, "qrStyle"));
    const ZQrCodeDesign read(
        boundedNullableString(member(json, "id")),
        boundedString(member(json, "templateId"), QStringLiteral("custom"), 64),
        boundedString(member(json, "name"), QStringLiteral("Custom"), 100),
        doubleFrom(member(json, "frameWidthMm"), 80), doubleFrom(member(json, "frameHeightMm"), 110),
        doubleFrom(member(json, "qrSizeMm"), 58), doubleFrom(member(json, "cardPaddingMm"), 8),
        colorFrom(member(json, "cardBackgroundColor"), kWhite), boolFrom(member(json, "showBorder")),
        colorFrom(member(json, "borderColor"), defaultBorder), doubleFrom(member(json, "borderRadiusMm"), 3),
        ZQrStyle::fromJson(style.value_or(nlohmann::json())), blocks, safeNetworkUrl(member(json, "logoUrl")),
        safeNetworkUrl(member(json, "backgroundImageUrl")));
    // Values read one by one can still contradict each other, such as a code larger than its
    // frame; normalising settles that.
    return read.normalizedForRendering();
}

// Writes the fields as stored, without normalising. An ordered_json keeps the order of insertion,
// so the order of the statements is the order in the output. An absent id or link leaves out its
// key instead of writing null.
nlohmann::ordered_json ZQrCodeDesign::toJson(bool includeId) const
{
    nlohmann::ordered_json json;
    if (includeId && _id)
        json["id"] = _id->toStdString();
    json["templateId"] = _templateId.toStdString();
    json["name"] = _name.toStdString();
    json["frameWidthMm"] = _frameWidthMm;
    json["frameHeightMm"] = _frameHeightMm;
    json["qrSizeMm"] = _qrSizeMm;
    json["cardPaddingMm"] = _cardPaddingMm;
    // Written as one unsigned number including alpha: opaque white becomes 4294967295.
    json["cardBackgroundColor"] = quint32(_cardBackgroundColor);
    json["showBorder"] = _showBorder;
    json["borderColor"] = quint32(_borderColor);
    json["borderRadiusMm"] = _borderRadiusMm;
    json["qrStyle"] = _qrStyle.toJson();
    nlohmann::ordered_json blocks = nlohmann::ordered_json::array();
    for (const ZQrTextBlock &block : _textBlocks)
        blocks.push_back(block.toJson());
    json["textBlocks"] = blocks;
    if (_logoUrl)
        json["logoUrl"] = _logoUrl->toStdString();
    if (_backgroundImageUrl)
        json["backgroundImageUrl"] = _backgroundImageUrl->toStdString();
    return json;
}

ZQrCodeDesign ZQrCodeDesign::normalizedForRendering() const
{
    using namespace qr_design_json;
    const double width = finiteClamped(_frameWidthMm, 80, 50, 160);
    const double height = finiteClamped(_frameHeightMm, 110, 50, 160);
    const double shorter = std::min(width, height);
    // The bounds build on each other, so the order frame, padding, code matters. This one leaves
    // the code at least 35 mm: a shorter side of 50 gives (50 - 35) / 2 = 7.5, while a side of 80
    // gives 22.5, which is cut to 20.
    const double paddingMax = std::min(std::max((shorter - 35) / 2, 0.0), 20.0);
    const double padding = finiteClamped(_cardPaddingMm, 8, 0, paddingMax);
    // With a padding of at most paddingMax this stays at 35 or more, so the upper bound below does
    // not fall under the lower one. A side of 80 with padding 8 gives 64.
    const double qrMax = std::min(shorter - 2 * padding, 100.0);
    // The default of 58 is cut to qrMax as well: a side of 80 with padding 20 leaves 40, so the
    // default becomes 40.
    const double qrSize = finiteClamped(_qrSizeMm, std::min(qrMax, 58.0), 35, qrMax);

    QList<ZQrTextBlock> blocks;
    QSet<QString> ids;
    for (qsizetype i = 0; i < _textBlocks.size() && i < maxTextBlocks; ++i) {
        // Normalised before the comparison, because ids have to be distinct in the form that is
        // kept.
        const ZQrTextBlock block = _textBlocks.at(i).normalized();
        if (ids.contains(block.id()))
            continue; // the first block with an id wins; the dropped one still used up its place
        ids.insert(block.id());
        blocks << block;
    }
    // Both sides are at least 50 mm here, so shorter / 2 is at least 25 and the corner radius is
    // in effect capped at 20 mm.
    return ZQrCodeDesign(boundedNullableString(_id), boundedString(_templateId, QStringLiteral("custom"), 64),
                         boundedString(_name, QStringLiteral("Custom"), 100), width, height, qrSize, padding,
                         _cardBackgroundColor, _showBorder, _borderColor,
                         finiteClamped(_borderRadiusMm, 3, 0, std::min(shorter / 2, 20.0)), _qrStyle.normalized(),
                         blocks, safeNetworkUrl(_logoUrl), safeNetworkUrl(_backgroundImageUrl));
}

std::optional<QUrl> ZQrCodeDesign::logoImageProvider() const
{
    // Written as a negated "greater than" so that a NaN scale is refused too.
    if (!_logoUrl || !(_qrStyle.logoScale() > 0))
        return std::nullopt;
    const QString link = _logoUrl->trimmed();
    if (link.isEmpty())
        return std::nullopt;
    return QUrl(link);
}

ZQrDecoration ZQrCodeDesign::toQrDecoration(const std::optional<QImage> &embeddedImage, bool includeLogo) const
{
    ZQrDecoration decoration;
    decoration.backgroundColor = _qrStyle.backgroundColor();
    decoration.shape = _qrStyle.toQrShape();
    // Four light modules on each side are the quiet zone that scanners expect around a QR code.
    decoration.quietZoneModules = 4;
    if (_qrStyle.logoScale() > 0) {
        // A positive scale is pulled into the drawable range: 0.02 becomes 0.08 and 0.4 becomes
        // 0.25. A scale of 0 does not get here and keeps meaning "no logo".
        const double scale = std::clamp(_qrStyle.logoScale(), 0.08, 0.25);
        if (embeddedImage)
            decoration.image = ZQrEmbeddedImage{*embeddedImage, QUrl(), scale};
        else if (includeLogo) {
            if (const std::optional<QUrl> source = logoImageProvider())
                decoration.image = ZQrEmbeddedImage{QImage(), *source, scale};
        }
    }
    return decoration;
}

QList<ZQrScanWarning> ZQrCodeDesign::scanWarnings() const
{
    QList<ZQrScanWarning> warnings;
    // Judges the stored scale, not the one clamped for drawing: exactly 0.2 passes, 0.22 warns.
    if (_qrStyle.logoScale() > 0.2)
        warnings << ZQrScanWarning::logoTooLarge();
    // Black on white reaches 21, while pure yellow on white reaches only about 1.07 and so warns.
    if (minimumContrastRatio(_qrStyle.foreground().contrastColors(), _qrStyle.backgroundColor()) < 3.0)
        warnings << ZQrScanWarning::lowContrast();
    return warnings;
}

size_t qHash(const ZQrCodeDesign &design, size_t seed)
{
    // Whether there is an id is hashed besides its text, which sets a missing id apart from an
    // empty one. The links below do without that: a missing and an empty link hash alike, which is
    // allowed because operator== still tells them apart.
    seed = qHashMulti(seed, design.id().value_or(QString()), design.id().has_value(), design.templateId(),
                      design.name(), design.frameWidthMm(), design.frameHeightMm(), design.qrSizeMm(),
                      design.cardPaddingMm(), design.cardBackgroundColor(), design.showBorder());
    return qHashMulti(seed, design.borderColor(), design.borderRadiusMm(), design.qrStyle(),
                      qHashRange(design.textBlocks().begin(), design.textBlocks().end()),
                      design.logoUrl().value_or(QString()), design.backgroundImageUrl().value_or(QString()));
}

// The order shows when a name itself contains a placeholder: a restaurant name with "{Tisch}" in
// it gets the table name put there, while a table name with "{Restaurant}" in it stays as typed.
QString resolveTemplateText(const QString &text, const QString &restaurantName, const QString &tableName)
{
    QString result = text;
    for (const char *placeholder : {"{restaurantName}", "{Restaurant}", "{restaurant}", "{Restaurantname}"})
        result.replace(QLatin1String(placeholder), restaurantName);
    for (const char *placeholder : {"{tableName}", "{Tisch}"})
        result.replace(QLatin1String(placeholder), tableName);
    return result.trimmed();
}

double qrRelativeLuminance(QRgb color)
{
    // Undoes the sRGB gamma curve. Channel values up to 10 (10 / 255 = 0.0392) take the straight
    // piece, those from 11 on the power curve.
    const auto linear = [](int channel) {
        const double c = channel / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    // The weights add up to 1, so white gives 1 and black 0.
    return 0.2126 * linear(qRed(color)) + 0.7152 * linear(qGreen(color)) + 0.0722 * linear(qBlue(color));
}

double qrContrastRatio(QRgb a, QRgb b)
{
    const double la = qrRelativeLuminance(a);
    const double lb = qrRelativeLuminance(b);
    // Sorting by max and min makes the order of the arguments irrelevant. The 0.05 keeps the
    // divisor above zero: black and white give 1.05 / 0.05 = 21, two equal colours give 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
