/*
 * Checks the colour table of the design against literal values, asked for by brightness and by
 * widget. The table drives one loop over a light window, a dark window and a child of the dark
 * one, so a colour has to give the same answer by either route. The remaining tests cover how
 * surfaces relate, how a palette is judged dark, and the rounding of the blending helpers.
 */
#include "ui/design/colors.h"

#include <gtest/gtest.h>

#include <QPalette>
#include <QWidget>

#include <functional>

namespace {

struct ColorCase {
    // Names the entry in a failure trace.
    const char *name;
    // The two pointer types pick the overload, which is why each row of the table can name the
    // same function twice.
    QColor (*byBrightness)(ZBrightness);
    QColor (*byContext)(const QWidget *);
    QRgb light;
    QRgb dark;
};

const ColorCase kColorCases[] = {
    {"primary", &ZColors::primary, &ZColors::primary, 0xFF1152D4, 0xFF7EADF8},
    {"primarySoft", &ZColors::primarySoft, &ZColors::primarySoft, 0xFFE8F0FF, 0xFF2C4370},
    {"pageBackground", &ZColors::pageBackground, &ZColors::pageBackground, 0xFFF5F7FB, 0xFF1A1B2E},
    {"cardSurface", &ZColors::cardSurface, &ZColors::cardSurface, 0xFFF8F8FA, 0xFF252640},
    {"panelSurface", &ZColors::panelSurface, &ZColors::panelSurface, 0xFFFFFFFF, 0xFF252640},
    {"border", &ZColors::border, &ZColors::border, 0xFFE6EAF2, 0xFF2E2F4A},
    {"textPrimary", &ZColors::textPrimary, &ZColors::textPrimary, 0xFF1A1A1A, 0xFFF0F0F5},
    {"textSecondary", &ZColors::textSecondary, &ZColors::textSecondary, 0xFF6B7280, 0xFF9A9AB0},
    {"positive", &ZColors::positive, &ZColors::positive, 0xFF22C55E, 0xFF66D98A},
};

QPalette windowPalette(QRgb window, QRgb text)
{
    QPalette palette;
    palette.setColor(QPalette::Window, QColor::fromRgb(window));
    palette.setColor(QPalette::WindowText, QColor::fromRgb(text));
    return palette;
}

} // namespace

TEST(ZColors, EveryColourFollowsTheBrightnessOfItsContext)
{
    QWidget lightWindow;
    lightWindow.setPalette(windowPalette(0xFFF5F7FB, 0xFF1A1A1A));
    QWidget darkWindow;
    darkWindow.setPalette(windowPalette(0xFF1A1B2E, 0xFFF0F0F5));
    // A child whose own palette is primary-coloured still follows its window.
    QWidget *darkChild = new QWidget(&darkWindow);
    // The child's Window colour is a light blue, so reading the child's own palette instead of its
    // window's would give the light answer.
    darkChild->setPalette(windowPalette(0xFF7EADF8, 0xFF1A1B2E));
    lightWindow.show();
    darkWindow.show();

    for (const ColorCase &c : kColorCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.byBrightness(ZBrightness::light), QColor::fromRgb(c.light));
        EXPECT_EQ(c.byBrightness(ZBrightness::dark), QColor::fromRgb(c.dark));
        EXPECT_EQ(c.byContext(&lightWindow), QColor::fromRgb(c.light));
        EXPECT_EQ(c.byContext(&darkWindow), QColor::fromRgb(c.dark));
        EXPECT_EQ(c.byContext(darkChild), QColor::fromRgb(c.dark));
    }
}

TEST(ZColors, PanelIsWhiteButCardSurfaceIsNotInLightAndBothMatchInDark)
{
    EXPECT_EQ(ZColors::panelSurface(ZBrightness::light), QColor(Qt::white));
    EXPECT_NE(ZColors::cardSurface(ZBrightness::light), ZColors::panelSurface(ZBrightness::light));
    EXPECT_EQ(ZColors::cardSurface(ZBrightness::dark), ZColors::panelSurface(ZBrightness::dark));
}

TEST(ZColors, IsDarkReadsTheWindowColour)
{
    struct Case {
        QRgb window;
        bool dark;
    };
    for (const Case &c : {Case{0xFFF5F7FB, false}, Case{0xFFFFFFFF, false}, Case{0xFF1A1B2E, true},
                          Case{0xFF252640, true}, Case{0xFF121212, true}}) {
        // The text colour is the same black in each case, so only the window colour can tell the
        // cases apart.
        EXPECT_EQ(ZColors::isDark(windowPalette(c.window, 0xFF000000)), c.dark) << std::hex << c.window;
    }
}

TEST(ZColors, BlendFlattensAStateLayer)
{
    // Half of 255 is 127.5, which has to round up to 128; truncating would give 127.
    EXPECT_EQ(ZColors::blend(QColor(0, 0, 0), QColor(255, 255, 255), 0.5), QColor(128, 128, 128));
    EXPECT_EQ(ZColors::blend(QColor(0x11, 0x52, 0xD4), QColor(0x11, 0x52, 0xD4), 0.08), QColor(0x11, 0x52, 0xD4));
    // 0.3 of 255 is 76.5, expected as 77 for the same reason.
    EXPECT_EQ(ZColors::withOpacity(QColor(0x11, 0x52, 0xD4), 0.3).alpha(), 77);
}
