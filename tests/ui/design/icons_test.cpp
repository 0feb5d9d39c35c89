/*
 * Draws icons by name through ZIcons and judges them by their pixels: how many carry the requested
 * colour, and how strong the strongest one is. The tests cover size and scale, the two ways from a
 * name to a glyph, names that lead to no icon, and the colours of the checked and disabled states.
 * Drawing depends on the icon font, so the first test starts by checking that its family is
 * available.
 */
#include "ui/design/icons.h"

#include "ui/design/fonts.h"

#include <gtest/gtest.h>

#include <QImage>

namespace {

// Pixels that carry the colour (alpha above half).
int inkedPixels(const QImage &image, const QColor &color)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (pixel.alpha() > 128 && pixel.red() == color.red() && pixel.green() == color.green()
                && pixel.blue() == color.blue())
                ++count;
        }
    }
    return count;
}

} // namespace

TEST(ZIcons, NamedIconsDrawNonEmptyPixmapsInTheirColour)
{
    // Without the icon font the drawing checks below would fail for a reason that has nothing to
    // do with the names.
    ASSERT_FALSE(ZFonts::iconFamily().isEmpty());
    const QColor color(0x11, 0x52, 0xD4);
    for (const char *name : {"dashboard", "feedback", "qr_code_2", "auto_awesome", "settings", "error_outline",
                             "arrow_back", "unfold_more", "check_circle"}) {
        SCOPED_TRACE(name);
        // The size is given in logical pixels: 24 at a ratio of 2.0 makes a pixmap of 48 by 48
        // device pixels.
        const QPixmap pixmap = ZIcons::pixmap(QString::fromLatin1(name), color, 24, 2.0);
        ASSERT_FALSE(pixmap.isNull());
        EXPECT_EQ(pixmap.size(), QSize(48, 48));
        EXPECT_DOUBLE_EQ(pixmap.devicePixelRatio(), 2.0);
        // The conversion gives a format with colour and alpha kept apart, so a half-covered edge
        // pixel can still be compared by its colour.
        const int inked = inkedPixels(pixmap.toImage().convertToFormat(QImage::Format_ARGB32), color);
        // A glyph covers a good part of its box, never all of it.
        EXPECT_GT(inked, 48 * 48 / 20);
        // Of 48 * 48 = 2304 pixels, more than 115 must be inked, which an empty pixmap fails, and
        // fewer than all of them, which a filled box fails.
        EXPECT_LT(inked, 48 * 48);
    }
}

TEST(ZIcons, LigatureAndCodePointDrawTheSameGlyph)
{
    // "home" is not in the table: it is drawn through the font's ligature.
    EXPECT_FALSE(ZIcons::codepoint(QStringLiteral("home")).has_value());
    ASSERT_TRUE(ZIcons::hasIcon(QStringLiteral("home")));
    EXPECT_EQ(ZIcons::glyphText(QStringLiteral("home")), QStringLiteral("home"));
    EXPECT_EQ(ZIcons::codepoint(QStringLiteral("dashboard")), char32_t(0xe871));
    EXPECT_EQ(ZIcons::glyphText(QStringLiteral("dashboard")), QString(QChar(0xe871)));
}

TEST(ZIcons, UnknownNamesGiveNullIcons)
{
    // An empty name, an unknown one, and one that starts with a known name but goes on after a
    // space: a partial match must not count.
    for (const char *name : {"", "not_an_icon_name", "dashboard board"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(ZIcons::hasIcon(QString::fromLatin1(name)));
        EXPECT_TRUE(ZIcons::icon(QString::fromLatin1(name), Qt::black).isNull());
        EXPECT_TRUE(ZIcons::pixmap(QString::fromLatin1(name), Qt::black, 24).isNull());
    }
}

TEST(ZIcons, CheckedAndDisabledStatesChangeTheColour)
{
    const QColor normal(0x6B, 0x72, 0x80);
    const QColor active(0x11, 0x52, 0xD4);
    const QIcon icon = ZIcons::icon(QStringLiteral("settings"), normal, active);
    ASSERT_FALSE(icon.isNull());
    auto image = [&](QIcon::Mode mode, QIcon::State state) {
        // At a ratio of 1.0 the image has at most 32 * 32 = 1024 pixels, the scale for the
        // threshold of 50 below.
        return icon.pixmap(QSize(32, 32), 1.0, mode, state).toImage().convertToFormat(QImage::Format_ARGB32);
    };
    EXPECT_GT(inkedPixels(image(QIcon::Normal, QIcon::Off), normal), 50);
    EXPECT_EQ(inkedPixels(image(QIcon::Normal, QIcon::Off), active), 0);
    EXPECT_GT(inkedPixels(image(QIcon::Normal, QIcon::On), active), 50);
    // Disabled: no pixel reaches full strength.
    const QImage disabled = image(QIcon::Disabled, QIcon::Off);
    // The strongest alpha must be above 0, so that something is drawn, and at most 100. That is
    // below the 128 that inkedPixels asks for, so counting inked pixels would find nothing here.
    int maxAlpha = 0;
    for (int y = 0; y < disabled.height(); ++y)
        for (int x = 0; x < disabled.width(); ++x)
            maxAlpha = std::max(maxAlpha, disabled.pixelColor(x, y).alpha());
    EXPECT_GT(maxAlpha, 0);
    EXPECT_LE(maxAlpha, 100);
}
