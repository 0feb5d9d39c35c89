/*
 * Pins down the numbers behind QR exports: which guest links pass, how millimetres become pixels
 * and points, and how many cards fit on a PDF page. The options, with or without a design, give
 * the card size, the card size gives the grid and the grid gives the page count. Validation and
 * unit conversion are expected to throw on bad input, while normalising pulls options into range.
 * Measured captions depend on the fonts, so they get bounds and not exact sizes.
 */
#include "features/qr_codes/domain/qr_code_export_geometry.h"
#include "features/qr_codes/domain/qr_code_export_item.h"
#include "features/qr_codes/domain/qr_code_template.h"
#include "platform/errors/z_exception.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// The three failures share one exception type, so the exact text is what tells which rule refused
// the link.
const QString lengthMessage = QStringLiteral("QR export URL must contain 1-2048 characters.");
const QString schemeMessage = QStringLiteral("QR export URL must be an HTTP(S) URL without credentials.");
const QString capacityMessage = QStringLiteral("QR export URL exceeds the QR code byte-capacity limit.");

// The message of the argument error that validating `url` raises, empty when it passes.
QString validationMessage(const QString &url)
{
    try {
        ZQrCodeExportItem{QStringLiteral("Table 1"), url, QString()}.validate();
        return {};
    } catch (const ZArgumentError &error) {
        return error.message();
    }
}

QString linkOfLength(qsizetype length, QChar fill = QLatin1Char('a'))
{
    const QString start = QStringLiteral("https://example.test/");
    return start + QString(length - start.size(), fill);
}

// Normalising clamps the frame to 50 to 160 mm, so a caller that wants the frame it asked for has
// to stay in that range, as 80 x 110 and 60 x 60 do.
ZQrCodeExportOptions designed(double width, double height)
{
    const ZQrCodeDesign design = ZQrCodeTemplate::builtInDefaultDesign().copyWith(
        {.frameWidthMm = width, .frameHeightMm = height, .qrSizeMm = 40});
    return ZQrCodeExportOptions().copyWith(design.normalizedForRendering());
}

} // namespace

TEST(QrCodeExportItem, ValidatesTheGuestLinkInOrder)
{
    // A link of 1273 bytes where "é" takes two: 21 bytes of start, 625 "é" and 2 "a".
    const QString fits = QStringLiteral("https://example.test/") + QString(625, QChar(0xE9)) + QStringLiteral("aa");
    // 21 + 625 x 2 + 2 = 1273 bytes but only 648 characters, so the rows built on `fits` prove
    // that capacity is counted in UTF-8 bytes.
    ASSERT_EQ(fits.toUtf8().size(), 1273);
    // The rows fix the order of the checks: 2048 characters pass the length rule and fail on
    // capacity, while 2049 stop at the length rule although capacity is exceeded too. Blanks and
    // tabs are reported with the length message as well.
    const struct {
        QString url;
        QString message;
    } cases[] = {
        {QStringLiteral("https://example.test/feedback/abc"), QString()},
        {QStringLiteral("HTTPS://example.test/feedback/abc"), QString()},
        {linkOfLength(1200), QString()},
        {fits, QString()},
        {fits + QStringLiteral("b"), capacityMessage},
        {linkOfLength(2048), capacityMessage},
        {linkOfLength(2049), lengthMessage},
        {QString(), lengthMessage},
        {QStringLiteral(" https://example.test/a"), lengthMessage},
        {QStringLiteral("https://example.test/a b"), lengthMessage},
        {QStringLiteral("https://example.test/a\tb"), lengthMessage},
        {QStringLiteral("ftp://example.test/a"), schemeMessage},
        {QStringLiteral("https:///a"), schemeMessage},
        {QStringLiteral("https://user:pw@example.test/a"), schemeMessage},
        {QStringLiteral("mailto:owner@example.test"), schemeMessage},
        {QStringLiteral("example.test/a"), schemeMessage},
    };
    for (const auto &c : cases)
        EXPECT_EQ(validationMessage(c.url), c.message) << c.url.left(60).toStdString();
}

TEST(QrCodeExportGeometry, ConvertsMillimetresAndChecksRasterSizes)
{
    // 60 / 25.4 x 300 = 708.66, which becomes 709 whole pixels. A length of 0 is allowed, but a
    // resolution of 0 throws further down.
    EXPECT_EQ(ZQrCodeExportGeometry::mmToPx(60, 300), 709);
    EXPECT_EQ(ZQrCodeExportGeometry::mmToPx(60, 220), 520);
    EXPECT_EQ(ZQrCodeExportGeometry::mmToPx(7, 300), 83);
    EXPECT_EQ(ZQrCodeExportGeometry::mmToPx(0, 300), 0);
    EXPECT_EQ(ZQrCodeExportGeometry::mmToPx(160, 300), 1890);
    EXPECT_NEAR(ZQrCodeExportGeometry::mmToPt(210), 595.275590551181, 1e-9);
    for (const auto &[mm, dpi] :
         {std::pair{-1.0, 300.0}, {NAN, 300.0}, {INFINITY, 300.0}, {10.0, 0.0}, {10.0, -300.0}, {10.0, NAN}}) {
        EXPECT_THROW(ZQrCodeExportGeometry::mmToPx(mm, dpi), ZArgumentError) << mm << " " << dpi;
    }

    // Two limits meet here. 3072 x 2730 gives 8386560 pixels and passes, one row more gives
    // 8389632 and fails; 3073 x 1 has few pixels but fails on its side.
    EXPECT_NO_THROW(ZQrCodeExportGeometry::validateRasterDimensions(3072, 2730));
    EXPECT_NO_THROW(ZQrCodeExportGeometry::validateRasterDimensions(1890, 1890));
    for (const auto &[w, h] : {std::pair{3072, 2731}, {3072, 3072}, {0, 10}, {10, 0}, {3073, 1}, {-1, 5}})
        EXPECT_THROW(ZQrCodeExportGeometry::validateRasterDimensions(w, h), ZStateError) << w << "x" << h;
}

TEST(QrCodeExportGeometry, SizesCaptionsAndCards)
{
    using enum ZQrCodeExportTextPosition;
    // A caption beside the code gets 0.72 of the code's width: 0.72 x 709 = 510.48, so 510. One
    // above it gets the full width. A code of 1 px still leaves the caption 1 px.
    EXPECT_EQ(ZQrCodeExportGeometry::textMaxWidthPx(left, 1), 1);
    EXPECT_EQ(ZQrCodeExportGeometry::textMaxWidthPx(top, 709), 709);
    EXPECT_EQ(ZQrCodeExportGeometry::textMaxWidthPx(right, 709), 510);
    // 6.5 % of 709 px is 46.085 px; at 220 DPI the 36 px floor holds.
    EXPECT_NEAR(ZQrCodeExportGeometry::textFontSizeMm(60, 300), 46.085 / 300 * 25.4, 1e-9);
    EXPECT_NEAR(ZQrCodeExportGeometry::textFontSizeMm(60, 220), 36.0 / 220 * 25.4, 1e-9);

    const ZQrCodeExportOptions defaults;
    EXPECT_EQ(ZQrCodeExportGeometry::cardContentSizeMm(defaults, 300), QSizeF(74, 74));
    EXPECT_EQ(ZQrCodeExportGeometry::pdfCardSizeMm(defaults), QSizeF(84, 84));
    // Three rows of 84 mm with two 8 mm gaps take 268 of the 269 mm in height. Three columns would
    // need 268 mm as well, but only 182 mm are there, so two remain.
    const ZQrCodeExportPageLayout grid = ZQrCodeExportGeometry::pdfPageLayout(defaults);
    EXPECT_EQ(grid.columns, 2);
    EXPECT_EQ(grid.rows, 3);

    // A caption beside the code: its measured width, a 4 mm gap and the margins; never wider than 0.72 x the code.
    const ZQrCodeExportOptions caption(true, QStringLiteral("Terrace table with a long name"), left, false, 60, 1,
                                       std::nullopt);
    const QSizeF beside = ZQrCodeExportGeometry::cardContentSizeMm(caption, 300);
    const double maxCaption = ZQrCodeExportGeometry::textMaxWidthMm(left, 300, 60);
    // 18 mm is the 14 mm already around the code plus the 4 mm gap; the further 5 mm demand that
    // the caption takes up real room.
    EXPECT_GT(beside.width(), 60 + 18 + 5);
    EXPECT_LE(beside.width(), 60 + 18 + maxCaption + 1e-9);
    EXPECT_EQ(beside.height(), 74) << "a short caption is lower than the code";
    const ZQrCodeExportOptions below(true, QStringLiteral("T1"), bottom, false, 60, 1, std::nullopt);
    const QSizeF under = ZQrCodeExportGeometry::cardContentSizeMm(below, 300);
    EXPECT_EQ(under.width(), 74);
    EXPECT_GT(under.height(), 74 + 4);
    EXPECT_EQ(ZQrCodeExportGeometry::cardContentSizeMm(
                  ZQrCodeExportOptions(true, QStringLiteral("   "), bottom, false, 60, 1, std::nullopt), 300),
              QSizeF(74, 74));

    // Designed cards are their frame.
    EXPECT_EQ(ZQrCodeExportGeometry::pdfCardSizeMm(designed(80, 110)), QSizeF(80, 110));
    EXPECT_EQ(ZQrCodeExportGeometry::pdfPageLayout(designed(80, 110)).cardsPerPage(), 4);
    // Four rows need 4 x 60 + 3 x 8 = 264 of 269 mm, while a third column would need 196 of 182
    // mm.
    const ZQrCodeExportPageLayout sticker = ZQrCodeExportGeometry::pdfPageLayout(designed(60, 60));
    EXPECT_EQ(sticker.columns, 2);
    EXPECT_EQ(sticker.rows, 4);
}

TEST(QrCodeExportGeometry, OneGridRuleCountsExactFitsInMillimetresAndPoints)
{
    // 87 mm cards fit twice across (2 x 87 + 8 = 182 mm), 130.5 mm cards twice down (2 x 130.5 + 8 = 269 mm).
    const struct {
        double width, height;
        int columns, rows;
    } cases[] = {
        {87, 130.5, 2, 2}, {87.01, 130.51, 1, 1}, {190, 269, 1, 1}, {55.333333333333333, 60, 3, 4},
        {50, 50, 3, 4},    {160, 160, 1, 1},
    };
    // Three cards of 55.33 mm with two gaps also make 182 mm. The 190 mm card is wider than that
    // and still gets one column.
    for (const auto &c : cases) {
        const ZQrCodeExportPageLayout mm = ZQrCodeExportGeometry::pageGrid(QSizeF(c.width, c.height));
        EXPECT_EQ(mm.columns, c.columns) << c.width;
        EXPECT_EQ(mm.rows, c.rows) << c.height;
        // The PDF writer knows its cards in points and goes back to millimetres for the same rule.
        const QSizeF points(ZQrCodeExportGeometry::mmToPt(c.width), ZQrCodeExportGeometry::mmToPt(c.height));
        // Going to points and back can shift the last binary digits, and an exact fit such as 87
        // mm must not lose its second column over that.
        const ZQrCodeExportPageLayout pt = ZQrCodeExportGeometry::pageGrid(points / ZQrCodeExportGeometry::pointsPerMm);
        EXPECT_EQ(pt, mm) << c.width << "x" << c.height;
    }
    // Every frame size the designer can set gives the same grid both ways.
    for (double width = 50; width <= 160; width += 0.5) {
        // Steps of 0.5 are exact in binary, so both loops do reach 160 and cover 221 x 221 sizes.
        for (double height = 50; height <= 160; height += 0.5) {
            const QSizeF mm(width, height);
            const QSizeF back = QSizeF(ZQrCodeExportGeometry::mmToPt(width), ZQrCodeExportGeometry::mmToPt(height))
                                / ZQrCodeExportGeometry::pointsPerMm;
            ASSERT_EQ(ZQrCodeExportGeometry::pageGrid(mm), ZQrCodeExportGeometry::pageGrid(back))
                << width << "x" << height;
        }
    }

    const ZQrCodeExportPageLayout four = ZQrCodeExportGeometry::pageGrid(QSizeF(80, 110));
    EXPECT_EQ(four.pageCount(0), 1);
    EXPECT_EQ(four.pageCount(4), 1);
    EXPECT_EQ(four.pageCount(15), 4);
    EXPECT_EQ(four.pageCount(1000), 250);
    // Page counts round up, 15 / 4 to 4. With the largest count, adding 3 before dividing would
    // overflow, and the quotient is too big for an int, so the result stops at the int maximum.
    EXPECT_EQ(four.pageCount(std::numeric_limits<qint64>::max()), std::numeric_limits<int>::max());
}

TEST(QrCodeExportOptions, NormalisesForRendering)
{
    using enum ZQrCodeExportTextPosition;
    const auto qrOf = [](double mm) {
        return ZQrCodeExportOptions(false, QString(), bottom, false, mm, 1, std::nullopt)
            .normalizedForRendering()
            .qrSizeMm();
    };
    // Values that are not finite take the default 60 and not a bound, so infinity does not become
    // 100.
    EXPECT_EQ(qrOf(NAN), 60);
    EXPECT_EQ(qrOf(INFINITY), 60);
    EXPECT_EQ(qrOf(20), 35);
    EXPECT_EQ(qrOf(120), 100);
    const auto copiesOf = [](int copies) {
        return ZQrCodeExportOptions(false, QString(), bottom, false, 60, copies, std::nullopt).normalizedCopyCount();
    };
    EXPECT_EQ(copiesOf(0), 1);
    EXPECT_EQ(copiesOf(-5), 1);
    EXPECT_EQ(copiesOf(250), 100);
    EXPECT_EQ(copiesOf(std::numeric_limits<int>::max()), 100);

    QString emoji;
    for (int i = 0; i < 600; ++i)
        emoji += QString::fromUcs4(U"\U0001F37D", 1);
    const ZQrCodeExportOptions caption(true, emoji, right, true, 60, 3, std::nullopt);
    const ZQrCodeExportOptions normalized = caption.normalizedForRendering();
    // The 600 emoji are cut to 500 code points of two units each.
    EXPECT_EQ(normalized.text().size(), 1000);
    EXPECT_TRUE(normalized.showText());
    EXPECT_TRUE(normalized.showBorder());
    EXPECT_EQ(normalized.textPosition(), right);
    EXPECT_EQ(normalized.copyCount(), 3);
    EXPECT_FALSE(ZQrCodeExportOptions(true, QStringLiteral(" \t "), top, false, 60, 1, std::nullopt).hasVisibleText());

    // The design is normalised too, and copyWith can set but not remove it.
    const ZQrCodeDesign raw = ZQrCodeTemplate::builtInDefaultDesign().copyWith({.frameWidthMm = 10});
    const ZQrCodeExportOptions withDesign = ZQrCodeExportOptions().copyWith(raw, true);
    EXPECT_TRUE(withDesign.showBorder());
    // The 10 mm frame goes into the options unchanged and is raised to 50 only in the normalised
    // copy.
    EXPECT_EQ(withDesign.normalizedForRendering().design()->frameWidthMm(), 50);
    // An empty optional means keep here, so a card without a design has to start from fresh
    // options.
    EXPECT_EQ(withDesign.copyWith(std::nullopt).design(), raw);
    EXPECT_FALSE(withDesign.copyWith(std::nullopt, false).showBorder());
}
