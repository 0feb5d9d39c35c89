/*
 * Paints QR codes from card designs and reads the pictures back with a decoder, so a combination
 * passes only when the guest link comes out unchanged. The shared path encodes the link with high
 * error correction, turns the design's size in millimetres into pixels for a given dpi, and paints
 * the matrix with the design's decoration. Further checks look at single pixels and rectangles,
 * such as the area cleared for a logo or the full-size alignment rings.
 */
#include "features/qr_codes/domain/qr_code_design.h"
#include "features/qr_codes/domain/qr_code_export_geometry.h"
#include "features/qr_codes/domain/qr_code_template.h"
#include "features/qr_codes/domain/table_model.h"
#include "platform/qr/qr_painter.h"
#include "support/qr_decoder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QPainter>

namespace {

QString guestLink()
{
    const TableModel table(QStringLiteral("t1"), QStringLiteral("r1"), QStringLiteral("Table 1"),
                           QStringLiteral("0b6d3f3e-8c1a-4e5b-9f7a-2d4c6e8a0b1c"),
                           ZInstant::parse(QStringLiteral("2026-03-01T10:00:00Z")));
    return table.qrUrl();
}

// A logo picture with detail of its own, as a restaurant's logo would have.
QImage logoImage()
{
    QImage logo(200, 120, QImage::Format_ARGB32);
    logo.fill(0xFFE11D48);
    QPainter painter(&logo);
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRect(20, 20, 80, 80));
    painter.fillRect(QRect(120, 30, 60, 60), Qt::black);
    return logo;
}

// Only the code is painted, not the card around it. The false keeps a logo link in the design from
// being used, so the logo is the picture passed in, and a design with logo scale 0 paints none.
QImage paintedCode(const ZQrCodeDesign &design, double dpi, const std::optional<QImage> &logo = std::nullopt)
{
    const ZQrMatrix matrix = ZQrMatrix::encode(guestLink().toUtf8(), ZQrErrorCorrection::high);
    const int edge = ZQrCodeExportGeometry::mmToPx(design.qrSizeMm(), dpi);
    return ZQrPainter::render(matrix, design.toQrDecoration(logo, false), edge);
}

} // namespace

TEST(QrCodeRendering, EveryTemplateDecodesToTheTablesGuestLink)
{
    const QString outDir = qEnvironmentVariable("QUENLAR_PICTURE_DIR");
    for (const ZQrCodeTemplate &t : ZQrCodeTemplate::builtIn()) {
        for (double dpi : {ZQrCodeExportGeometry::pngDpi, ZQrCodeExportGeometry::pdfDpi}) {
            // The templates with a logo scale get a logo, as the designer gives them the restaurant's.
            const QImage code = paintedCode(t.design(), dpi, logoImage());
            EXPECT_EQ(test_support::decodeQr(code), guestLink()) << t.id().toStdString() << " at " << dpi;
            // The file name carries only the template id, so saving at both resolutions would
            // overwrite one picture with the other.
            if (!outDir.isEmpty() && dpi == ZQrCodeExportGeometry::pngDpi)
                code.save(QDir(outDir).filePath(t.id() + QStringLiteral("_code.png")));
        }
    }
}

TEST(QrCodeRendering, EveryShapeDensityBrushAndLogoDecodes)
{
    const ZQrBrush solid = ZQrBrush::solid(0xFF7C2D12);
    const ZQrBrush gradient = ZQrBrush::linearGradient({0xFF155EEF, 0xFF111827, 0xFF7C2D12, 0xFF18181B},
                                                       ZQrAlignment{-1, 0}, ZQrAlignment{1, 0.5});
    const ZQrCodeDesign base = ZQrCodeTemplate::classicSafe().design();
    for (ZQrShapeKind shape : {ZQrShapeKind::smooth, ZQrShapeKind::squares, ZQrShapeKind::dots, ZQrShapeKind::custom}) {
        for (double density : {0.5, 0.75, 1.0}) {
            for (const ZQrBrush &brush : {solid, gradient}) {
                // The logo picture is passed in every round; scale 0 leaves it out, which gives
                // the plain code.
                for (double logoScale : {0.0, 0.25}) {
                    // 35 mm is well below the base design's 58 mm, so each module gets fewer
                    // pixels and decoding is harder.
                    const ZQrCodeDesign design = base.copyWith(
                        {.qrSizeMm = 35, .qrStyle = ZQrStyle(shape, density, brush, 0xFFFFFFFF, logoScale)});
                    for (double dpi : {ZQrCodeExportGeometry::pngDpi, ZQrCodeExportGeometry::pdfDpi}) {
                        EXPECT_EQ(test_support::decodeQr(paintedCode(design, dpi, logoImage())), guestLink())
                            << zQrShapeKindNames[std::size_t(shape)] << " density " << density << " gradient "
                            << brush.colors().size() << " logo " << logoScale << " at " << dpi;
                    }
                }
            }
        }
    }
}

TEST(QrCodeRendering, TheLogoLeavesNoModuleUnderItAndThePlainCodeIsBlackOnWhite)
{
    const ZQrCodeDesign design = ZQrCodeTemplate::classicSafe().design().copyWith(
        {.qrStyle = ZQrStyle(ZQrShapeKind::squares, 1, ZQrBrush::solid(0xFF000000), 0xFFFFFFFF, 0.25)});
    // As the logo is fully transparent, it hides nothing: white pixels below it prove that the
    // modules there were left out and not merely covered.
    QImage blank(100, 100, QImage::Format_ARGB32);
    blank.fill(Qt::transparent);
    const ZQrMatrix matrix = ZQrMatrix::encode(guestLink().toUtf8(), ZQrErrorCorrection::high);
    const ZQrDecoration decoration = design.toQrDecoration(blank);
    const QImage code = ZQrPainter::render(matrix, decoration, 800);
    const QRectF rect =
        ZQrPainter::embeddedImageRect(ZQrPainter::paintingRect(QRectF(0, 0, 800, 800), matrix, decoration), decoration);
    ASSERT_FALSE(rect.isEmpty());
    // The edge of 800 px holds the matrix and 4 quiet modules on each side. With 41 modules the
    // symbol would be 800 * 41 / 49 = 669.4 px wide, and a quarter of that is about 167 px.
    EXPECT_NEAR(rect.width(), 0.25 * 800 * matrix.size() / (matrix.size() + 8.0), 1e-6);
    // The cleared rectangle and the quiet zone show the white background only.
    for (int y = int(rect.top()) + 3; y < int(rect.bottom()) - 2; y += 7) {
        for (int x = int(rect.left()) + 3; x < int(rect.right()) - 2; x += 7)
            ASSERT_EQ(code.pixel(x, y), 0xFFFFFFFFu) << x << "," << y;
    }
    // Row 3 lies in the upper quiet zone for any symbol size: even 177 modules, the largest, leave
    // 4 * 800 / 185 = 17 px of it.
    for (int i = 0; i < 800; i += 13)
        ASSERT_EQ(code.pixel(i, 3), 0xFFFFFFFFu);
}

TEST(QrCodeRendering, SquaresDrawFullSizeAlignmentRingsWhateverTheDensity)
{
    const ZQrCodeDesign design = ZQrCodeTemplate::classicSafe().design().copyWith(
        {.qrStyle = ZQrStyle(ZQrShapeKind::squares, 0.5, ZQrBrush::solid(0xFF000000), 0xFFFFFFFF, 0)});
    const auto ringsIn = [&](const ZQrMatrix &matrix) {
        const int module = 20;
        const QImage code = ZQrPainter::render(matrix, design.toQrDecoration(), (matrix.size() + 8) * module);
        // Takes module coordinates inside the symbol; adding 4 skips the quiet zone. Column 0.1
        // becomes pixel 82, two pixels into the first module, which starts at 80.
        const auto darkAt = [&](double column, double row) {
            return qGray(code.pixel(int((column + 4) * module), int((row + 4) * module))) < 128;
        };
        int rings = 0;
        // Every 5 x 5 square whose outer ring is dark right up to the module corners, with a light inner ring and a
        // dark centre, is a full-size alignment pattern (density 0.5 modules are dark only in their middles).
        for (int row = 0; row + 5 <= matrix.size(); ++row) {
            for (int column = 0; column + 5 <= matrix.size(); ++column) {
                bool ring = true;
                // The points lie a tenth of a module from the outer edge of the ring, along all
                // four sides, where a module drawn at half size would still be light.
                for (int i = 0; i < 5 && ring; ++i) {
                    for (double edge : {0.1, 4.9})
                        ring = ring && darkAt(column + i + 0.1, row + edge) && darkAt(column + edge, row + i + 0.1);
                }
                const bool innerLight = !darkAt(column + 1.5, row + 1.5) && !darkAt(column + 3.5, row + 3.5);
                // These points are near two opposite corners of the centre module, so that a
                // shrunken centre would fail as well.
                const bool centre = darkAt(column + 2.1, row + 2.1) && darkAt(column + 2.9, row + 2.9);
                if (ring && innerLight && centre)
                    ++rings;
            }
        }
        return rings;
    };
    // 16 bytes fit the smallest symbol at low correction, which has no alignment pattern. The
    // result 0 also shows that the three finder patterns are not counted.
    EXPECT_EQ(ringsIn(ZQrMatrix::encode("https://q.test/1", ZQrErrorCorrection::low)), 0);
    // 140 bytes need version 7, whose alignment centres at 6, 22 and 38 give nine positions, less
    // the three taken by finder patterns.
    EXPECT_EQ(ringsIn(ZQrMatrix::encode(QByteArray(140, 'a'), ZQrErrorCorrection::low)), 6);
}

TEST(QrCodeRendering, TallWideAndSquareLogosAtTheLargestScaleStayInTheirSquareAndEveryTemplateScans)
{
    const auto logoOf = [](QSize size) {
        QImage logo(size, QImage::Format_ARGB32);
        logo.fill(0xFF1D4ED8);
        return logo;
    };
    const QSize shapes[] = {QSize(60, 180), QSize(180, 60), QSize(120, 120)};
    const ZQrMatrix matrix = ZQrMatrix::encode(guestLink().toUtf8(), ZQrErrorCorrection::high);
    for (const ZQrCodeTemplate &t : ZQrCodeTemplate::builtIn()) {
        // The scale replaces the template's own, so designs made without room for a logo are
        // tested with one too.
        const ZQrCodeDesign design =
            t.design().copyWith({.qrStyle = t.design().qrStyle().copyWith({.logoScale = 0.25})});
        for (const QSize shape : shapes) {
            const QImage logo = logoOf(shape);
            // At the sheets' resolution, the smaller of the two the cards are drawn at.
            const QImage code = paintedCode(design, ZQrCodeExportGeometry::pdfDpi, logo);
            const QRectF symbol =
                ZQrPainter::paintingRect(QRectF(QPointF(0, 0), code.size()), matrix, design.toQrDecoration(logo));
            const QRectF cleared = ZQrPainter::embeddedImageRect(symbol, design.toQrDecoration(logo));
            // The square is a quarter of the symbol's width, quiet zone left out. A 60 x 180 logo
            // that fills its height takes a third of its width.
            const double side = symbol.width() * 0.25;
            EXPECT_LE(cleared.width(), side + 1e-9) << t.id().toStdString() << " " << shape.width();
            EXPECT_LE(cleared.height(), side + 1e-9) << t.id().toStdString() << " " << shape.width();
            EXPECT_NEAR(cleared.width() / cleared.height(), double(shape.width()) / shape.height(), 1e-9);
            EXPECT_EQ(test_support::decodeQr(code), guestLink())
                << t.id().toStdString() << " with a " << shape.width() << "x" << shape.height() << " logo";
        }
    }
}
