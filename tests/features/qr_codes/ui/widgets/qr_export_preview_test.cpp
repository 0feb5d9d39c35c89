/*
 * Drives the preview widget the way a user would: it feeds in an inputs struct, clicks buttons
 * found by object name, then reads back label text, button state, the drawn card count or a
 * grabbed picture. One test walks the zoom to both limits, the other switches a single widget
 * between page and card previews. Because that widget is reused, each setInputs call must fully
 * replace what the previous one set.
 */
#include "features/qr_codes/ui/widgets/qr_export_preview.h"

#include "features/qr_codes/domain/qr_code_export_geometry.h"
#include "features/qr_codes/domain/qr_code_template.h"
#include "support/click.h"
#include "support/qr_decoder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QTest>
#include <QToolButton>

namespace {

// The page layout is computed from the normalized options while the options themselves are passed
// on as built, so a change to the options must come before the layout line.
ZQrExportPreviewInputs inputs(int tables, QRExportPreviewFormat format, bool fullScreen = false)
{
    ZQrExportPreviewInputs in;
    in.qrUrl = QStringLiteral("https://guest.quenlar.test/feedback/0b6d3f3e-8c1a-4e5b-9f7a-2d4c6e8a0b1c");
    in.options = ZQrCodeExportOptions().copyWith(ZQrCodeTemplate::smoothBrand().design());
    in.restaurantName = QStringLiteral("Bistro");
    in.tableLabel = QStringLiteral("Table 1");
    in.cardCount = tables;
    in.pageLayout = ZQrCodeExportGeometry::pdfPageLayout(in.options.normalizedForRendering());
    in.format = format;
    in.fullScreen = fullScreen;
    return in;
}

QString percent(const ZQrExportPreview &preview)
{
    return preview.findChild<QLabel *>(QStringLiteral("qr-export-preview-zoom-percent"))->text();
}

QToolButton *button(const ZQrExportPreview &preview, const char *name)
{
    return preview.findChild<QToolButton *>(QString::fromLatin1(name));
}

} // namespace

TEST(QrExportPreview, ZoomStepsAreClampedAndTheButtonsFollow)
{
    ZQrExportPreview preview;
    preview.resize(700, 600);
    // One table, as a card image in full screen; the second test expects the zoom controls hidden
    // for a page preview outside full screen.
    preview.setInputs(inputs(1, QRExportPreviewFormat::image, true));
    preview.show();
    EXPECT_FALSE(button(preview, "qr-export-preview-zoom-reset")->isEnabled());
    QStringList steps;
    // Each click multiplies by 1.25, and the label rounds: 1.25 to the sixth is 3.8147, shown as
    // 381%. The eighth click gives 596%; the ninth would give 745% and stops at 600%.
    for (int i = 0; i < 9; ++i) {
        test_support::click(button(preview, "qr-export-preview-zoom-in"), Qt::LeftButton);
        steps << percent(preview);
    }
    EXPECT_EQ(steps, (QStringList{"125%", "156%", "195%", "244%", "305%", "381%", "477%", "596%", "600%"}));
    EXPECT_FALSE(button(preview, "qr-export-preview-zoom-in")->isEnabled());
    EXPECT_TRUE(button(preview, "qr-export-preview-zoom-reset")->isEnabled());
    test_support::click(button(preview, "qr-export-preview-zoom-reset"), Qt::LeftButton);
    EXPECT_EQ(percent(preview), QStringLiteral("100%"));
    steps.clear();
    // Going down divides by 1.25: 80, 64, 51.2 shown as 51%, then 40.96, which is held at 50%.
    for (int i = 0; i < 4; ++i) {
        test_support::click(button(preview, "qr-export-preview-zoom-out"), Qt::LeftButton);
        steps << percent(preview);
    }
    EXPECT_EQ(steps, (QStringList{"80%", "64%", "51%", "50%"}));
    EXPECT_FALSE(button(preview, "qr-export-preview-zoom-out")->isEnabled());
}

TEST(QrExportPreview, ThePagePreviewDrawsWhatTheFirstPageHoldsAndReadsLikeTheExport)
{
    ZQrExportPreview preview;
    preview.resize(900, 700);
    preview.setInputs(inputs(10, QRExportPreviewFormat::pdf));
    preview.show();
    // Ten tables are asked for, yet the count covers the first page only.
    EXPECT_EQ(preview.drawnCardCount(), 2) << "two 90 x 130 mm cards fit an A4 page";
    preview.setInputs(inputs(1, QRExportPreviewFormat::pdf));
    EXPECT_EQ(preview.drawnCardCount(), 1);
    EXPECT_FALSE(preview.findChild<QWidget *>(QStringLiteral("qr-export-preview-zoom-controls"))->isVisible());

    // The card preview shows a code that reads as the first table's link.
    preview.setInputs(inputs(1, QRExportPreviewFormat::image));
    const QImage shot = preview.grab().toImage();
    EXPECT_EQ(test_support::decodeQr(shot), inputs(1, QRExportPreviewFormat::image).qrUrl);
    const QString dir = qEnvironmentVariable("QUENLAR_PICTURE_DIR");
    // The pictures are written only when the variable names a folder, so a normal run leaves no
    // files.
    if (!dir.isEmpty()) {
        shot.save(QDir(dir).filePath(QStringLiteral("preview_card.png")));
        preview.setInputs(inputs(10, QRExportPreviewFormat::pdf));
        preview.grab().toImage().save(QDir(dir).filePath(QStringLiteral("preview_page.png")));
    }

    // Narrow: the toggle stands above the preview, inside the panel's inner space.
    preview.resize(400, 600);
    preview.setInputs(inputs(1, QRExportPreviewFormat::image));
    EXPECT_EQ(button(preview, "qr-export-preview-fullscreen-toggle")->y(), 18);
}
