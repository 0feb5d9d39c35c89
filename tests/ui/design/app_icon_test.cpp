#include "support/image_difference.h"
#include "support/pictures_dir.h"
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

// The application logo, drawn here and kept as assets/app/app_icon.png: a rounded square in the primary blue
// with a white speech bubble that holds three QR finder marks and a rating star. Run this test with
// QUENLAR_WRITE_APP_ICON=1 to write the asset again after changing the drawing.
namespace {

constexpr int kEdge = 512;

QPainterPath roundedSquare(const QRectF &rect, qreal radius)
{
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

QPainterPath star(QPointF centre, qreal outer, qreal inner)
{
    QPainterPath path;
    for (int i = 0; i < 10; ++i) {
        const qreal radius = i % 2 == 0 ? outer : inner;
        const qreal angle = qDegreesToRadians(-90.0 + i * 36.0);
        const QPointF point(centre.x() + radius * qCos(angle), centre.y() + radius * qSin(angle));
        if (i == 0)
            path.moveTo(point);
        else
            path.lineTo(point);
    }
    path.closeSubpath();
    return path;
}

QImage drawAppIcon()
{
    QImage image(kEdge, kEdge, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);

    // Tile.
    const QRectF tile(16, 16, 480, 480);
    QLinearGradient tileFill(tile.topLeft(), tile.bottomRight());
    tileFill.setColorAt(0.0, QColor(0x2F, 0x72, 0xF0));
    tileFill.setColorAt(0.55, QColor(0x11, 0x52, 0xD4));
    tileFill.setColorAt(1.0, QColor(0x0A, 0x3A, 0xA3));
    p.setBrush(tileFill);
    p.drawPath(roundedSquare(tile, 116));

    // A soft sheen on the upper half.
    QLinearGradient sheen(QPointF(0, 16), QPointF(0, 260));
    sheen.setColorAt(0.0, QColor(255, 255, 255, 38));
    sheen.setColorAt(1.0, QColor(255, 255, 255, 0));
    p.setBrush(sheen);
    p.drawPath(roundedSquare(tile, 116));

    // Speech bubble with its tail at the lower left, and a faint shadow under it.
    QPainterPath bubble = roundedSquare(QRectF(100, 104, 312, 272), 76);
    QPainterPath tail;
    tail.moveTo(150, 340);
    tail.cubicTo(150, 380, 138, 410, 112, 432);
    tail.cubicTo(160, 428, 204, 408, 236, 368);
    tail.closeSubpath();
    bubble = bubble.united(tail);
    p.setBrush(QColor(6, 30, 90, 60));
    p.drawPath(bubble.translated(0, 10));
    p.setBrush(Qt::white);
    p.drawPath(bubble);

    // Three QR finder marks.
    const QColor ink(0x11, 0x52, 0xD4);
    auto finder = [&](QPointF topLeft) {
        const QRectF outer(topLeft, QSizeF(80, 80));
        QPainterPath ring = roundedSquare(outer, 22).subtracted(roundedSquare(outer.adjusted(15, 15, -15, -15), 10));
        p.setBrush(ink);
        p.drawPath(ring);
        p.drawPath(roundedSquare(outer.adjusted(28, 28, -28, -28), 6));
    };
    finder(QPointF(148, 148));
    finder(QPointF(284, 148));
    finder(QPointF(148, 252));

    // The rating star in the fourth corner.
    p.setBrush(QColor(0xFF, 0xB5, 0x1F));
    p.drawPath(star(QPointF(324, 294), 46, 20));
    p.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

void expectLogoShape(const QImage &image)
{
    ASSERT_EQ(image.size(), QSize(kEdge, kEdge));
    for (const QPoint corner :
         {QPoint(0, 0), QPoint(kEdge - 1, 0), QPoint(0, kEdge - 1), QPoint(kEdge - 1, kEdge - 1), QPoint(30, 30)}) {
        EXPECT_EQ(qAlpha(image.pixel(corner)), 0) << corner.x() << "," << corner.y();
    }
    // Opaque blue tile at the middle of the left edge, white bubble inside.
    const QColor edge = image.pixelColor(40, kEdge / 2);
    EXPECT_EQ(edge.alpha(), 255);
    EXPECT_GT(edge.blue(), edge.red() + 100);
    EXPECT_EQ(image.pixelColor(120, 240), QColor(Qt::white));
}

} // namespace

TEST(AppIcon, DrawingHasTransparentCornersAndTheBrandTile)
{
    const QImage icon = drawAppIcon();
    expectLogoShape(icon);
    ASSERT_TRUE(icon.save(test_support::picturesDir(QStringLiteral("design")) + QStringLiteral("/app_icon.png")));
    if (qEnvironmentVariableIntValue("QUENLAR_WRITE_APP_ICON") == 1) {
        ASSERT_TRUE(icon.save(QStringLiteral(QUENLAR_SOURCE_DIR "/assets/app/app_icon.png")));
    }
}

TEST(AppIcon, ShippedAssetIsTheDrawnLogo)
{
    const QImage shipped(QStringLiteral(":/assets/app/app_icon.png"));
    ASSERT_FALSE(shipped.isNull());
    expectLogoShape(shipped.convertToFormat(QImage::Format_ARGB32));
    // The rasteriser's anti-aliasing and gradients may round differently from one CPU to another (SIMD paths),
    // so a pixel may be off by a few levels; a changed drawing moves far more than that.
    const QImage drawn = drawAppIcon().convertToFormat(QImage::Format_ARGB32);
    const QImage asset = shipped.convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(asset.size(), drawn.size());
    EXPECT_LE(test_support::largestChannelDifference(asset, drawn), 4);
}
