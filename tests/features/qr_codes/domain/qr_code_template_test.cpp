/*
 * Holds the built-in card templates to fixed values and checks what is derived from a design: its
 * JSON, its scan warnings and the decoration handed to the QR painter. The warning and decoration
 * tests start from a built-in design and change single fields through copyWith, which gives a new
 * design and leaves the template's own as it was.
 */
#include "features/qr_codes/domain/qr_code_template.h"

#include <gtest/gtest.h>

#include <QStringList>

TEST(QrCodeTemplate, TheFiveTemplatesAreNormalisedDesignsOfTheirOwnIdAndName)
{
    QStringList ids;
    for (const ZQrCodeTemplate &t : ZQrCodeTemplate::builtIn()) {
        ids << t.id();
        const ZQrCodeDesign &design = t.design();
        EXPECT_EQ(t.toDesign(), design) << t.id().toStdString();
        // Normalising must change nothing here; a template value out of range would make the drawn
        // card differ from the design it was chosen by.
        EXPECT_EQ(design.normalizedForRendering(), design) << t.id().toStdString();
        EXPECT_FALSE(design.id());
        EXPECT_EQ(design.templateId(), t.id());
        EXPECT_EQ(design.name(), t.name());
        EXPECT_TRUE(design.showBorder());
        EXPECT_FALSE(design.logoUrl());
        EXPECT_FALSE(design.backgroundImageUrl());
        EXPECT_EQ(design.qrStyle().backgroundColor(), design.cardBackgroundColor());
        // The loop says nothing about Minimal Sticker, which has no text blocks.
        for (const ZQrTextBlock &block : design.textBlocks()) {
            EXPECT_TRUE(block.visible());
            EXPECT_EQ(block.fontWeight(), 700);
        }
    }
    EXPECT_EQ(ids,
              (QStringList{"classic-safe", "smooth-brand", "dots-bistro", "elegant-table-tent", "minimal-sticker"}));
    EXPECT_EQ(ZQrCodeTemplate::classicSafe().id(), QStringLiteral("classic-safe"));
    EXPECT_EQ(ZQrCodeTemplate::minimalSticker().design().frameWidthMm(), 60);
    EXPECT_EQ(ZQrCodeTemplate::dotsBistro().design().qrStyle().shape(), ZQrShapeKind::custom);
    EXPECT_EQ(ZQrCodeTemplate::elegantTableTent().design().borderRadiusMm(), 4);
}

TEST(QrCodeTemplate, TheBuiltInDefaultIsClassicSafeWithTheTableNameAtTheBottom)
{
    const ZQrCodeDesign design = ZQrCodeTemplate::builtInDefaultDesign();
    EXPECT_EQ(design, ZQrCodeTemplate::classicSafe().design());
    ASSERT_EQ(design.textBlocks().size(), 1);
    const ZQrTextBlock &table = design.textBlocks().first();
    EXPECT_EQ(table.id(), QStringLiteral("table"));
    EXPECT_EQ(table.text(), QStringLiteral("{tableName}"));
    EXPECT_EQ(table.position(), ZQrTextPosition::bottom);
    EXPECT_EQ(table.fontSizePt(), 14);
    EXPECT_EQ(table.color(), 0xFF000000u);
    // The whole text is compared, which fixes the key order, the decimals of whole numbers and the
    // absence of unset fields such as id or logoUrl. Colours are unsigned ARGB numbers: 4278190080
    // is 0xFF000000 and 4294967295 is 0xFFFFFFFF.
    EXPECT_EQ(design.toJson().dump(),
              R"({"templateId":"classic-safe","name":"Classic Safe","frameWidthMm":80.0,"frameHeightMm":110.0,)"
              R"("qrSizeMm":58.0,"cardPaddingMm":8.0,"cardBackgroundColor":4294967295,"showBorder":true,)"
              R"("borderColor":4279308561,"borderRadiusMm":3.0,"qrStyle":{"shape":"squares","moduleDensity":1.0,)"
              R"("foreground":{"kind":"solid","color":4278190080},"backgroundColor":4294967295,"logoScale":0.0},)"
              R"("textBlocks":[{"id":"table","text":"{tableName}","position":"bottom","visible":true,)"
              R"("fontSizePt":14.0,"fontWeight":700,"color":4278190080}]})");
}

TEST(QrCodeTemplate, SmoothBrandWritesItsGradientAndMinimalStickerHasNoBlocks)
{
    const nlohmann::ordered_json json = ZQrCodeTemplate::smoothBrand().design().toJson();
    const auto &foreground = json["qrStyle"]["foreground"];
    EXPECT_EQ(foreground["kind"], "linearGradient");
    // These are 0xFF155EEF and 0xFF0EA5E9 in decimal, the two colours whose contrast is measured
    // in the warnings test.
    EXPECT_EQ(foreground["colors"], nlohmann::ordered_json::parse("[4279590639, 4279150057]"));
    EXPECT_EQ(foreground["begin"], nlohmann::ordered_json::parse(R"({"x":-1.0,"y":-1.0})"));
    EXPECT_EQ(foreground["end"], nlohmann::ordered_json::parse(R"({"x":1.0,"y":1.0})"));
    EXPECT_FALSE(foreground.contains("color"));
    EXPECT_EQ(json["textBlocks"][0]["text"], "Feedback f\xC3\xBCr {Restaurant}");
    // An empty list is written as an empty array, so the key does not disappear from the JSON.
    EXPECT_EQ(ZQrCodeTemplate::minimalSticker().design().toJson()["textBlocks"], nlohmann::ordered_json::array());
}

TEST(QrCodeScanWarnings, WarnAboutLargeLogosAndLowContrastInThatOrder)
{
    EXPECT_TRUE(ZQrCodeTemplate::classicSafe().design().scanWarnings().isEmpty());
    // Contrast is (lighter + 0.05) / (darker + 0.05) on relative luminance, so white and black
    // give 1.05 / 0.05 = 21.
    EXPECT_NEAR(qrContrastRatio(0xFF000000, 0xFFFFFFFF), 21.0, 1e-9);
    // Smooth Brand's lighter gradient colour is the one that counts.
    EXPECT_NEAR(qrContrastRatio(0xFF0EA5E9, 0xFFF7FAFF), 2.65, 0.01);
    EXPECT_NEAR(qrContrastRatio(0xFF155EEF, 0xFFF7FAFF), 5.17, 0.01);
    EXPECT_EQ(ZQrCodeTemplate::smoothBrand().design().scanWarnings(), QList{ZQrScanWarning::lowContrast()});

    const ZQrCodeDesign smooth = ZQrCodeTemplate::smoothBrand().design();
    const auto withLogo = [&](double scale) {
        return smooth.copyWith({.qrStyle = smooth.qrStyle().copyWith({.logoScale = scale})});
    };
    // The limit itself is allowed: 0.2 gives no logo warning and 0.21 does. The contrast warning
    // stays in both, since the gradient is unchanged.
    EXPECT_EQ(withLogo(0.21).scanWarnings(), (QList{ZQrScanWarning::logoTooLarge(), ZQrScanWarning::lowContrast()}));
    EXPECT_EQ(withLogo(0.2).scanWarnings(), QList{ZQrScanWarning::lowContrast()});
    EXPECT_EQ(ZQrScanWarning::logoTooLarge().message,
              QStringLiteral("Center logo should stay at or below 20% of the QR width."));
    EXPECT_EQ(ZQrScanWarning::lowContrast().message, QStringLiteral("QR foreground and background contrast is low."));

    // Warnings read the design as it is, without normalising it: a 0.3 logo scale warns.
    const ZQrCodeDesign raw = withLogo(0.3).copyWith(
        {.qrStyle = ZQrStyle(ZQrShapeKind::squares, 1, ZQrBrush::solid(0xFF777777), 0xFF888888, 0.3)});
    EXPECT_EQ(raw.scanWarnings(), (QList{ZQrScanWarning::logoTooLarge(), ZQrScanWarning::lowContrast()}));
    // A gradient brush without colours is judged by its own colour.
    const ZQrCodeDesign emptyGradient = smooth.copyWith(
        {.qrStyle = ZQrStyle(ZQrShapeKind::smooth, 1, ZQrBrush(ZQrBrushKind::linearGradient, 0xFF000000, {}, {}, {}),
                             0xFFFFFFFF, 0)});
    // The brush's own black on white gives 21 to 1, so there is nothing to warn of.
    EXPECT_TRUE(emptyGradient.scanWarnings().isEmpty());
}

TEST(QrCodeDecoration, CarriesTheStyleAndTheLogoOnlyWhenTheStyleMakesRoomForIt)
{
    QImage logo(10, 10, QImage::Format_ARGB32);
    logo.fill(Qt::red);
    const ZQrCodeDesign smooth = ZQrCodeTemplate::smoothBrand().design();
    const auto withLogo = [&](double scale, const QString &link) {
        return smooth.copyWith({.qrStyle = smooth.qrStyle().copyWith({.logoScale = scale}), .logoUrl = link});
    };
    const QString link = QStringLiteral("https://example.test/logo.png");

    const ZQrDecoration small = withLogo(0.05, link).toQrDecoration(logo);
    ASSERT_TRUE(small.image);
    // The scale 0.05 is raised to 0.08, the lower bound for a logo that is shown at all.
    EXPECT_EQ(small.image->scale, 0.08);
    // An equal cache key means that the decoration shares the picture's pixels instead of holding
    // a converted copy.
    EXPECT_EQ(small.image->image.cacheKey(), logo.cacheKey());
    EXPECT_EQ(small.backgroundColor, smooth.qrStyle().backgroundColor());
    EXPECT_EQ(small.quietZoneModules, 4);
    EXPECT_EQ(small.shape, smooth.qrStyle().toQrShape());

    // Zero means no logo and is not raised to the lower bound.
    EXPECT_FALSE(withLogo(0, link).toQrDecoration(logo).image) << "no room for a logo";
    const ZQrDecoration linked = withLogo(0.18, link).toQrDecoration();
    ASSERT_TRUE(linked.image);
    // Without a loaded picture the decoration carries the link, and the null image marks that
    // there are no pixels yet.
    EXPECT_EQ(linked.image->source, QUrl(link));
    EXPECT_TRUE(linked.image->image.isNull());
    // The false turns this fallback to the link off, so no image is left.
    EXPECT_FALSE(withLogo(0.18, link).toQrDecoration(std::nullopt, false).image);
    EXPECT_FALSE(withLogo(0.18, QStringLiteral("   ")).logoImageProvider());
    EXPECT_FALSE(withLogo(0, link).logoImageProvider());

    // A gradient brush of one colour paints its solid colour.
    const ZQrBrush one(ZQrBrushKind::linearGradient, 0xFF123456, {0xFFFF0000}, {}, {});
    EXPECT_EQ(one.toQrColor(), ZQrPaint::solid(0xFF123456));
    // Normalising takes the colour from the list, painting takes it from the brush itself, so the
    // same brush gives 0xFFFF0000 or 0xFF123456 depending on whether it was normalised first.
    EXPECT_EQ(one.normalized(), ZQrBrush::solid(0xFFFF0000));
}
