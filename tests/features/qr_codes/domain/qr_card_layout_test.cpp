/*
 * Lays out QR cards and checks the resulting geometry: the card size, the square of the code, the
 * text blocks and the border. Two entry points are covered, plain cards built from export options
 * and designed cards built from a template's design, the latter in whole pixels for the PNG and in
 * exact units for the preview. Most expected numbers are millimetres turned into pixels at 300 DPI
 * and rounded, so a changed margin or rounding rule shows up as a shifted pixel. The drawing test
 * goes one step further and paints a layout into an image to check the painting order.
 */
#include "features/qr_codes/domain/qr_card_layout.h"

#include "features/qr_codes/domain/qr_code_export_geometry.h"
#include "features/qr_codes/domain/qr_code_template.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <cmath>

namespace {

// Builds the layout the PNG export tests compare against. The scale is pixels per millimetre: 300
// / 25.4 is about 11.81, so a frame 80 mm wide becomes 944.88 and, in whole pixels, 945.
ZQrCardLayout pngLayout(const ZQrCodeDesign &design, const QString &restaurant = QStringLiteral("Bistro"),
                        const QString &table = QStringLiteral("Table 1"))
{
    return ZQrCardLayout::designed(design, restaurant, table, ZQrCodeExportGeometry::pngDpi / 25.4,
                                   ZQrCardLayout::Units::wholePixels);
}

ZQrTextBlock block(const QString &id, const QString &text, ZQrTextPosition position, double size = 14)
{
    // The colour is opaque black, which the drawing test needs: it takes a pixel for text when its
    // grey value is below 128.
    return ZQrTextBlock(id, text, position, true, size, 700, 0xFF000000);
}

} // namespace

TEST(QrCardLayout, PlainCardsAreSizedFromTheirCodeCaptionAndMargins)
{
    // 60 mm at 300 DPI is 708.66, rounded to 709 pixels. With a margin of 83 on both sides the
    // card is 83 + 709 + 83 = 875.
    const ZQrCardLayout plain = ZQrCardLayout::plain(ZQrCodeExportOptions(), 300);
    EXPECT_EQ(plain.size(), QSizeF(875, 875));
    // The size in millimetres is scaled back from the rounded code edge, so that 709 pixels are
    // exactly 60 mm; dividing by the DPI instead would give a slightly different width.
    EXPECT_NEAR(plain.sizeMm().width(), 875.0 * 60 / 709, 1e-9);
    EXPECT_EQ(plain.qrRect(), QRectF(83, 83, 709, 709));
    EXPECT_TRUE(plain.blocks().isEmpty());
    EXPECT_FALSE(plain.border());

    // A caption at the left: the code starts 4 mm after its rounded-up width; the caption is centred on the card.
    const ZQrCodeExportOptions left(true, QStringLiteral("Terrace"), ZQrCodeExportTextPosition::left, true, 60, 1,
                                    std::nullopt);
    const ZQrCardLayout beside = ZQrCardLayout::plain(left, 300);
    // Asserted rather than expected, because the lines below call first(), which needs a list that
    // is not empty.
    ASSERT_EQ(beside.blocks().size(), 1);
    const double captionWidth = std::ceil(beside.blocks().first().text->width());
    // 4 mm is 47.24 pixels, rounded to 47. The caption's width is rounded up first, which keeps
    // the left edge of the code on a whole pixel.
    EXPECT_EQ(beside.qrRect().left(), 83 + captionWidth + 47);
    EXPECT_EQ(beside.size().width(), 83 * 2 + captionWidth + 47 + 709);
    EXPECT_NEAR(beside.blocks().first().topLeft.y() + beside.blocks().first().text->height() / 2,
                beside.size().height() / 2, 1e-9);
    ASSERT_TRUE(beside.border());
    // The border grows with the code but is never thinner than 2 pixels: here 0.006 * 709 is
    // 4.254, so the lower limit does not apply.
    EXPECT_EQ(beside.border()->width, std::max(0.006 * 709, 2.0));
    EXPECT_EQ(beside.border()->color, 0xDD000000u);

    // A caption of more than six lines ends in "..." on the sixth.
    QString longText;
    for (int i = 0; i < 80; ++i)
        longText += QStringLiteral("word%1 ").arg(i);
    const ZQrCardLayout tall = ZQrCardLayout::plain(
        ZQrCodeExportOptions(true, longText, ZQrCodeExportTextPosition::bottom, false, 60, 1, std::nullopt), 300);
    // Eighty words are far more than six lines hold, so the caption is certain to be cut; the
    // count and the ending are both checked because a cut without the dots would hide the loss.
    const QStringList lines = tall.blocks().first().text->lineTexts();
    ASSERT_EQ(lines.size(), 6);
    EXPECT_TRUE(lines.last().endsWith(QStringLiteral("..."))) << lines.last().toStdString();
}

TEST(QrCardLayout, DesignedCardsFitTheCodeBetweenTheirTexts)
{
    const ZQrCardLayout classic = pngLayout(ZQrCodeTemplate::classicSafe().design());
    EXPECT_EQ(classic.size(), QSizeF(945, 1299));
    EXPECT_EQ(classic.qrRect().width(), 685) << "58 mm at 300 DPI";
    EXPECT_FALSE(classic.isQrTooSmall());
    ASSERT_EQ(classic.blocks().size(), 1);
    // The table name's bottom edge sits on the padding.
    const ZQrCardLayout::Block &table = classic.blocks().first();
    // 8 mm of padding is 94.49 pixels, rounded to 94, so the text must end at 1299 - 94 = 1205.
    EXPECT_NEAR(table.topLeft.y() + table.text->height(), 1299 - 94, 1e-9);
    EXPECT_EQ(table.text->lineTexts(), QStringList{QStringLiteral("Table 1")});

    // No visible block: the code is centred in the inner area at its own size.
    const ZQrCodeDesign hidden = ZQrCodeTemplate::smoothBrand().design().copyWith(
        {.textBlocks = QList{block(QStringLiteral("a"), QStringLiteral("   "), ZQrTextPosition::top)}});
    const ZQrCardLayout centred = pngLayout(hidden);
    EXPECT_TRUE(centred.blocks().isEmpty());
    EXPECT_EQ(centred.qrRect().width(), ZQrCodeExportGeometry::mmToPx(58, 300));
    // One pixel of tolerance, since an odd amount of free space cannot be halved into whole
    // pixels.
    EXPECT_NEAR(centred.qrRect().center().x(), centred.size().width() / 2, 1);
    EXPECT_NEAR(centred.qrRect().center().y(), centred.size().height() / 2, 1);

    // Only a left block: block, 3 mm gap and code are centred together inside the padding.
    const ZQrCodeDesign leftOnly = ZQrCodeTemplate::classicSafe().design().copyWith(
        {.qrSizeMm = 40, .textBlocks = QList{block(QStringLiteral("a"), QStringLiteral("Hi"), ZQrTextPosition::left)}});
    const ZQrCardLayout row = pngLayout(leftOnly);
    const ZQrCardLayout::Block &side = row.blocks().first();
    // With no right block the code is the last thing in the row, so the block's left edge and the
    // code's right edge bound the whole group. Their midpoint must be the card's centre, whatever
    // the text width is.
    const double leftEdge = side.topLeft.x();
    const double rightEdge = row.qrRect().right();
    EXPECT_NEAR((leftEdge + rightEdge) / 2, row.size().width() / 2, 1.5);

    // Tall top texts shrink the code; with no room left it is refused as too small to scan.
    QList<ZQrTextBlock> many;
    for (int i = 0; i < 8; ++i)
        many << block(QStringLiteral("b%1").arg(i),
                      QStringLiteral("A long headline that wraps over many lines ") + QString::number(i),
                      ZQrTextPosition::top, 28);
    const ZQrCardLayout crowded = pngLayout(ZQrCodeTemplate::classicSafe().design().copyWith({.textBlocks = many}));
    EXPECT_LT(crowded.qrEdgeMm(), 20);
    EXPECT_TRUE(crowded.isQrTooSmall());
    // One headline and one table name take enough height to push the code below its 58 mm, yet
    // leave it large enough to pass. Together with the crowded card this checks both sides of the
    // size limit.
    const QList<ZQrTextBlock> one = {
        block(QStringLiteral("h"), QStringLiteral("Welcome"), ZQrTextPosition::top, 28),
        block(QStringLiteral("t"), QStringLiteral("Table 1"), ZQrTextPosition::bottom, 28)};
    const ZQrCardLayout shrunk = pngLayout(ZQrCodeTemplate::classicSafe().design().copyWith({.textBlocks = one}));
    EXPECT_LT(shrunk.qrEdgeMm(), 58);
    EXPECT_FALSE(shrunk.isQrTooSmall());
}

TEST(QrCardLayout, ThePreviewLayoutAgreesWithThePngForEveryTemplate)
{
    // Both layouts get the same scale, so their coordinates are in the same pixels and can be
    // compared directly; only the rounding differs.
    const double scale = ZQrCodeExportGeometry::pngDpi / 25.4;
    for (const ZQrCodeTemplate &t : ZQrCodeTemplate::builtIn()) {
        const ZQrCardLayout png = pngLayout(t.design());
        const ZQrCardLayout preview = ZQrCardLayout::designed(
            t.design(), QStringLiteral("Bistro"), QStringLiteral("Table 1"), scale, ZQrCardLayout::Units::exact);
        // Roundings can add up along a row or column, so an edge may differ by 1.5 pixels, about
        // 0.13 mm at this scale.
        const auto near = [](const QRectF &a, const QRectF &b) {
            return std::abs(a.left() - b.left()) <= 1.5 && std::abs(a.top() - b.top()) <= 1.5
                   && std::abs(a.width() - b.width()) <= 1.5 && std::abs(a.height() - b.height()) <= 1.5;
        };
        EXPECT_TRUE(near(png.qrRect(), preview.qrRect())) << t.id().toStdString();
        // Must hold before the loop, which uses one index for both lists.
        ASSERT_EQ(png.blocks().size(), preview.blocks().size()) << t.id().toStdString();
        for (qsizetype i = 0; i < png.blocks().size(); ++i) {
            const auto rectOf = [](const ZQrCardLayout::Block &b) {
                return QRectF(b.topLeft, QSizeF(b.text->width(), b.text->height()));
            };
            EXPECT_TRUE(near(rectOf(png.blocks()[i]), rectOf(preview.blocks()[i]))) << t.id().toStdString() << i;
            // Line breaks are compared exactly: a word that moves to another line would show the
            // user a different card from the one exported, even if the rectangles stay close.
            EXPECT_EQ(png.blocks()[i].text->lineTexts(), preview.blocks()[i].text->lineTexts());
        }
    }
}

TEST(QrCardLayout, TheMinimumFrameHoldsTheTextsAroundTheFullCode)
{
    QList<ZQrTextBlock> blocks = {
        block(QStringLiteral("headline"), QStringLiteral("Thanks for visiting {Restaurant}!"), ZQrTextPosition::top,
              20),
        block(QStringLiteral("table"), QStringLiteral("{tableName}"), ZQrTextPosition::bottom, 20),
        block(QStringLiteral("side"), QStringLiteral("Scan me"), ZQrTextPosition::right, 12)};
    const ZQrCodeDesign design = ZQrCodeTemplate::classicSafe().design().copyWith({.textBlocks = blocks});
    // The names are passed here and again to pngLayout, because the placeholders are filled in
    // before measuring; other names could wrap differently and need another frame.
    const QSizeF minimum =
        ZQrCardLayout::minimumFrameSizeMm(design, 58, 80, QStringLiteral("Bistro"), QStringLiteral("Table 1"));
    // The lower bounds are the 58 mm code, 8 mm of padding on both sides and the 3 mm gaps: one
    // gap across for the right text, two down for the top and bottom texts. The texts need room
    // too, hence strictly greater.
    EXPECT_GT(minimum.width(), 58 + 16 + 3);
    EXPECT_GT(minimum.height(), 58 + 16 + 6);
    const ZQrCodeDesign grown = design.copyWith({.frameWidthMm = minimum.width(), .frameHeightMm = minimum.height()});
    const ZQrCardLayout card = pngLayout(grown);
    // Whole-pixel rounding may cost the code a little; 0.2 mm is about 2.4 pixels.
    EXPECT_NEAR(card.qrEdgeMm(), 58, 0.2) << "the code keeps its size in the minimum frame";
}

TEST(QrCardLayout, RightAndBottomTextsAreDrawnAfterTheCode)
{
    // The wide frame and the smaller code leave room on both sides, so the four texts stand clear
    // of the code and can be told apart by position.
    const ZQrCodeDesign design = ZQrCodeTemplate::classicSafe().design().copyWith(
        {.frameWidthMm = 120,
         .qrSizeMm = 40,
         .textBlocks = QList{block(QStringLiteral("t"), QStringLiteral("Top"), ZQrTextPosition::top),
                             block(QStringLiteral("l"), QStringLiteral("Left"), ZQrTextPosition::left),
                             block(QStringLiteral("r"), QStringLiteral("Right"), ZQrTextPosition::right),
                             block(QStringLiteral("b"), QStringLiteral("Bottom"), ZQrTextPosition::bottom)}});
    const ZQrCardLayout layout = pngLayout(design);
    QImage card(layout.size().toSize(), QImage::Format_ARGB32_Premultiplied);
    // Reports whether a dark pixel lies in the block's rectangle. The rectangle is widened to
    // whole pixels and may reach past the image, so positions are checked before they are read.
    const auto inked = [&card](const ZQrCardLayout::Block &b) {
        const QRect area = QRectF(b.topLeft, QSizeF(b.text->width(), b.text->height())).toAlignedRect();
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                if (card.valid(x, y) && qGray(card.pixel(x, y)) < 128)
                    return true;
            }
        }
        return false;
    };
    QStringList drawnFirst;
    QPainter painter(&card);
    // The callback stands in for drawing the code. It draws nothing and inspects the image at that
    // moment, so it finds only what paint() has put down before.
    layout.paint(painter, [&](QPainter &, const QRectF &qr) {
        // What stands on the card when the code is drawn.
        for (const ZQrCardLayout::Block &b : layout.blocks()) {
            const QPointF centre = b.topLeft + QPointF(b.text->width() / 2, b.text->height() / 2);
            // Above and below are tested first; a text counts as left or right only if its centre
            // lies within the code's height.
            const QString side = centre.y() < qr.top()      ? QStringLiteral("top")
                                 : centre.y() > qr.bottom() ? QStringLiteral("bottom")
                                 : centre.x() < qr.left()   ? QStringLiteral("left")
                                                            : QStringLiteral("right");
            if (inked(b))
                drawnFirst << side;
        }
    });
    painter.end();
    // The names follow the order of blocks(), not the order of painting; what matters is that
    // right and bottom are missing.
    EXPECT_EQ(drawnFirst, (QStringList{QStringLiteral("top"), QStringLiteral("left")}));
}

TEST(QrCardLayout, APreviewScalesAnOverWideSideRowIntoThePaddingAndShowsNamesWhole)
{
    // A small card whose code leaves the side texts no room: wrapped a letter a line and cut after six, they alone
    // are wider than the inner width.
    const QString letters = QStringLiteral("WWWWWWWWWW");
    const ZQrCodeDesign design = ZQrCodeTemplate::classicSafe().design().copyWith(
        {.frameWidthMm = 50,
         .frameHeightMm = 50,
         .qrSizeMm = 35,
         .textBlocks = QList{block(QStringLiteral("l"), letters, ZQrTextPosition::left, 28),
                             block(QStringLiteral("r"), letters, ZQrTextPosition::right, 28)}});
    const double scale = 10;
    const ZQrCardLayout preview = ZQrCardLayout::designed(design, QStringLiteral("Bistro"), QStringLiteral("Bar"),
                                                          scale, ZQrCardLayout::Units::exact);
    // The padding is taken from the normalised design, the form meant for rendering, and turned
    // into the preview's units at 10 per millimetre.
    const double padding = design.normalizedForRendering().cardPaddingMm() * scale;
    const double right = preview.size().width() - padding;
    EXPECT_GE(preview.qrRect().left(), padding - 1e-6);
    EXPECT_LE(preview.qrRect().right(), right + 1e-6);
    for (const ZQrCardLayout::Block &b : preview.blocks()) {
        EXPECT_LT(b.scale, 1.0);
        EXPECT_GE(b.topLeft.x(), padding - 1e-6);
        // The text's width is its unscaled width, so it has to be multiplied by the block's scale
        // to find the edge on the card.
        EXPECT_LE(b.topLeft.x() + b.text->width() * b.scale, right + 1e-6);
    }
    // The exported card keeps its texts at their size.
    const ZQrCardLayout exported = pngLayout(design, QStringLiteral("Bistro"), QStringLiteral("Bar"));
    for (const ZQrCardLayout::Block &b : exported.blocks())
        EXPECT_EQ(b.scale, 1.0);

    // Names are shown whole in the preview; the export cuts them to 200 code points.
    const QString name = QStringLiteral("Garden ").repeated(35).trimmed();
    // A wide frame and small type keep the name within the line limit, so that the limit on its
    // length is the only thing that can shorten it.
    const ZQrCodeDesign wide = ZQrCodeTemplate::classicSafe().design().copyWith(
        {.frameWidthMm = 160,
         .frameHeightMm = 160,
         .textBlocks = QList{block(QStringLiteral("table"), QStringLiteral("{tableName}"), ZQrTextPosition::top, 8)}});
    const auto shown = [&](const ZQrCardLayout &layout) {
        // Joins the wrapped lines again and reduces runs of spaces to one, which makes the text
        // comparable wherever the lines broke.
        return layout.blocks().first().text->lineTexts().join(QLatin1Char(' ')).simplified();
    };
    EXPECT_EQ(shown(ZQrCardLayout::designed(wide, QString(), name, scale, ZQrCardLayout::Units::exact)), name);
    EXPECT_EQ(shown(pngLayout(wide, QString(), name)), name.left(200).trimmed());
}
