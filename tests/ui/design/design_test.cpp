/*
 * Exercises the themes from their construction to the pixels they put on screen. The fixture
 * initializes a design for each test; a test then applies a brightness to the application, shows
 * real widgets and compares grabbed pixels with theme values or with what ZColors returns for the
 * widget. The application object outlives the single test, so its style sheet and palette are
 * shared state that the fixture has to reset. Variants, accents and properties are set both before
 * and after a widget is shown, because both routes have to end in the same picture.
 */
#include "ui/design/design.h"

#include "platform/errors/z_exception.h"
#include "support/run_task.h"
#include "ui/design/colors.h"
#include "ui/design/fonts.h"
#include "ui/design/style_variant.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFontInfo>
#include <QFrame>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

class ZDesignTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Runs the initialization to its end before the test body starts, so the tests can read
        // the themes straight away. The callback writes into the fixture, whose lines the first
        // test counts.
        test_support::runTask(_design.initialize([this](const QString &line) { _debugLines << line; }));
    }

    void TearDown() override
    {
        // Leave the application as the next test expects it: no theme applied.
        qApp->setStyleSheet(QString());
        // When the design reports no platform palette, a default-constructed one takes its place.
        QApplication::setPalette(ZDesign::platformPalette().value_or(QPalette()));
    }

    // Fresh for each test, since GoogleTest builds a new fixture object every time; a second
    // initialization would throw.
    ZDesign _design;
    QStringList _debugLines;
};

// Renders the widget anew and reads one pixel of the picture. The point counts in picture pixels,
// which match widget coordinates at a device pixel ratio of 1.
QColor pixelAt(QWidget &widget, QPoint point) { return widget.grab().toImage().pixelColor(point); }

} // namespace

TEST_F(ZDesignTest, InitializeBuildsBothThemesOnceAndLogsTwoDebugLines)
{
    EXPECT_TRUE(_design.isInitialized());
    EXPECT_EQ(_debugLines.size(), 2);
    EXPECT_EQ(_design.lightTheme().brightness, ZBrightness::light);
    EXPECT_EQ(_design.darkTheme().brightness, ZBrightness::dark);
    EXPECT_EQ(_design.lightTheme().fontFamily, QStringLiteral("Inter"));

    // The empty callback is enough here, as the call is expected to fail with a state error.
    EXPECT_THROW(test_support::runTask(_design.initialize({})), ZStateError);
    // The first themes stay.
    EXPECT_EQ(_design.darkTheme().scheme.primary, QColor(0x7E, 0xAD, 0xF8));
}

// Uses no fixture, because its SetUp would already have initialized the design.
TEST(ZDesignBefore, ThemesAreUnavailableBeforeInitialize)
{
    const ZDesign design;
    EXPECT_FALSE(design.isInitialized());
    EXPECT_THROW(design.lightTheme(), ZStateError);
    EXPECT_THROW(design.theme(ZBrightness::dark), ZStateError);
}

TEST_F(ZDesignTest, ThemeSettingsThatCarryADecision)
{
    // One theme value with its expected colour in each brightness; the getter lets scheme,
    // component and palette values share one loop.
    struct Case {
        const char *what;
        QColor light;
        QColor dark;
        std::function<QColor(const ZTheme &)> get;
    };
    const Case cases[] = {
        {"onPrimary", Qt::white, QColor(0x1A, 0x1B, 0x2E), [](const ZTheme &t) { return t.scheme.onPrimary; }},
        {"error", QColor(0xEF, 0x44, 0x44), QColor(0xF5, 0x65, 0x65), [](const ZTheme &t) { return t.scheme.error; }},
        {"background", Qt::white, QColor(0x12, 0x12, 0x12), [](const ZTheme &t) { return t.scheme.background; }},
        {"scaffold", QColor(0xF5, 0xF7, 0xFB), QColor(0x1A, 0x1B, 0x2E),
         [](const ZTheme &t) { return t.scaffoldBackground; }},
        {"card", Qt::white, QColor(0x25, 0x26, 0x40), [](const ZTheme &t) { return t.card.color; }},
        {"field fill", QColor(0xF8, 0xF8, 0xFA), QColor(0x25, 0x26, 0x40),
         [](const ZTheme &t) { return t.textField.fill; }},
        {"switch track off", QColor(0xDC, 0xE3, 0xEE), QColor(0x2E, 0x2F, 0x4A),
         [](const ZTheme &t) { return t.switchTheme.trackOff; }},
        {"chip disabled", QColor(0xF1, 0xF4, 0xF9), QColor(0x2E, 0x2F, 0x4A),
         [](const ZTheme &t) { return t.chip.disabled; }},
        {"navigation bar", Qt::white, QColor(0x1A, 0x1B, 0x2E),
         [](const ZTheme &t) { return t.navigationBar.background; }},
        {"window role", QColor(0xF5, 0xF7, 0xFB), QColor(0x1A, 0x1B, 0x2E),
         [](const ZTheme &t) { return t.palette.color(QPalette::Window); }},
        {"highlight role", QColor(0x11, 0x52, 0xD4), QColor(0x7E, 0xAD, 0xF8),
         [](const ZTheme &t) { return t.palette.color(QPalette::Highlight); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.get(_design.lightTheme()), c.light);
        EXPECT_EQ(c.get(_design.darkTheme()), c.dark);
    }
    // Cards: radius 20 light, 8 dark.
    EXPECT_EQ(_design.lightTheme().card.radius, 20);
    EXPECT_EQ(_design.darkTheme().card.radius, 8);
    // Looks for the text anywhere in the sheet, so it shows that the radius reached the style
    // sheet but not which rule carries it.
    EXPECT_TRUE(_design.lightTheme().styleSheet.contains(QStringLiteral("border-radius: 20px")));
    EXPECT_TRUE(_design.darkTheme().styleSheet.contains(QStringLiteral("border-radius: 8px")));
    // Disabled filled buttons: the primary colour at 30 % in both themes.
    for (const ZTheme *theme : {&_design.lightTheme(), &_design.darkTheme()}) {
        QColor expected = theme->scheme.primary;
        // QColor keeps 16 bits per channel and compares them exactly. An alpha set as the 8-bit
        // value 77 would therefore differ from one set as 0.3, although both look alike.
        expected.setAlphaF(0.3f);
        EXPECT_EQ(theme->filledButton.disabledBackground, expected);
        EXPECT_EQ(theme->filledButton.radius, 14);
        EXPECT_EQ(theme->elevatedButton.radius, 8);
    }
}

TEST_F(ZDesignTest, InterIsTheResolvedFamilyForEveryWeightAfterApply)
{
    _design.apply(*qApp, ZBrightness::light);
    // QFontInfo reports the font that was really matched, not the one requested, so a silent
    // fallback to another family shows up here.
    EXPECT_EQ(QFontInfo(QApplication::font()).family(), QStringLiteral("Inter"));
    EXPECT_EQ(QApplication::font().pixelSize(), 14);
    // Each weight is checked on its own, since a missing one could be matched by a neighbouring
    // weight of the same family.
    for (int weight : {400, 500, 600, 700}) {
        QFont font(ZFonts::interFamily());
        font.setWeight(static_cast<QFont::Weight>(weight));
        const QFontInfo info(font);
        EXPECT_EQ(info.family(), QStringLiteral("Inter")) << weight;
        EXPECT_EQ(info.weight(), weight) << weight;
    }
    QLabel label(QStringLiteral("Quenlar"));
    EXPECT_EQ(QFontInfo(label.font()).family(), QStringLiteral("Inter"));
}

TEST_F(ZDesignTest, SwitchingRepaintsOpenWindowsAndDialogsAtOnce)
{
    _design.apply(*qApp, ZBrightness::light);

    QMainWindow window;
    auto *central = new QWidget;
    auto *layout = new QVBoxLayout(central);
    // With these margins the card covers x 40 to 360 and y 40 to 260 of the 400 by 300 window. The
    // point (10, 10) therefore shows the page and (120, 100) the card.
    layout->setContentsMargins(40, 40, 40, 40);
    auto *card = new QFrame;
    ZStyleVariant::set(card, ZStyleVariant::card);
    card->setMinimumSize(200, 120);
    layout->addWidget(card);
    window.setCentralWidget(central);
    window.resize(400, 300);
    window.show();

    QDialog dialog(&window);
    auto *dialogLayout = new QVBoxLayout(&dialog);
    auto *button = new QPushButton(QStringLiteral("Save"));
    ZStyleVariant::set(button, ZStyleVariant::filled);
    dialogLayout->addWidget(button);
    dialog.resize(240, 160);
    dialog.show();
    // Lets the pending layout and show events run, so that sizes are final before points are
    // derived from them.
    QApplication::processEvents();

    EXPECT_EQ(pixelAt(window, {10, 10}), QColor(0xF5, 0xF7, 0xFB));
    EXPECT_EQ(pixelAt(window, {120, 100}), QColor(Qt::white));
    EXPECT_EQ(pixelAt(dialog, {3, 3}), QColor(Qt::white));
    // Three pixels below the top edge, in the middle: inside the fill but above the caption, whose
    // letters would disturb the colour.
    EXPECT_EQ(pixelAt(*button, {button->width() / 2, 3}), QColor(0x11, 0x52, 0xD4));
    EXPECT_FALSE(ZColors::isDark(button));

    // Both windows stay open and nothing is set on them again, so the change below can come only
    // from applying the theme to the application.
    _design.apply(*qApp, ZBrightness::dark);
    QApplication::processEvents();

    EXPECT_EQ(pixelAt(window, {10, 10}), QColor(0x1A, 0x1B, 0x2E));
    EXPECT_EQ(pixelAt(window, {120, 100}), QColor(0x25, 0x26, 0x40));
    EXPECT_EQ(pixelAt(dialog, {3, 3}), QColor(0x25, 0x26, 0x40));
    EXPECT_EQ(pixelAt(*button, {button->width() / 2, 3}), QColor(0x7E, 0xAD, 0xF8));
    EXPECT_TRUE(ZColors::isDark(button));
    EXPECT_EQ(ZColors::panelSurface(&dialog), QColor(0x25, 0x26, 0x40));
}

TEST_F(ZDesignTest, DisabledFilledButtonShowsThePrimaryAtThirtyPercent)
{
    for (ZBrightness brightness : {ZBrightness::light, ZBrightness::dark}) {
        _design.apply(*qApp, brightness);
        const ZTheme &theme = _design.theme(brightness);
        QWidget host;
        auto *layout = new QVBoxLayout(&host);
        auto *button = new QPushButton(QStringLiteral("Continue"));
        ZStyleVariant::set(button, ZStyleVariant::filled);
        button->setEnabled(false);
        layout->addWidget(button);
        host.resize(240, 100);
        host.show();
        QApplication::processEvents();
        // The fill is translucent, so the visible colour is a mix with the page behind it. In the
        // light theme, red is 0.7 * 245 + 0.3 * 17, about 177.
        const QColor expected = ZColors::blend(theme.scaffoldBackground, theme.scheme.primary, 0.30);
        // Grabs the host and not the button, so that the page is behind the translucent fill. The
        // point is thus in host coordinates, hence the button's own y in the sum.
        const QColor shown = host.grab().toImage().pixelColor(button->geometry().center().x(), button->y() + 3);
        // The tolerance of 2 levels absorbs rounding in the painting, which need not match that of
        // blend().
        EXPECT_NEAR(shown.red(), expected.red(), 2);
        EXPECT_NEAR(shown.green(), expected.green(), 2);
        EXPECT_NEAR(shown.blue(), expected.blue(), 2);
    }
}

// A widget tints itself while it is being built, before it is placed in a window: its own style-sheet palette
// (an icon button's is transparent, which reads as black) must not decide the theme, the application's does.
TEST_F(ZDesignTest, WidgetsNotYetInAWindowTakeTheApplicationsTheme)
{
    for (ZBrightness brightness : {ZBrightness::light, ZBrightness::dark}) {
        _design.apply(*qApp, brightness);
        const bool dark = brightness == ZBrightness::dark;
        // Has no parent at first. The layouts below make the row its parent and then the window
        // the row's, so both are deleted with the window at the end of each pass.
        auto *button = new QToolButton;
        ZStyleVariant::set(button, ZStyleVariant::icon);
        EXPECT_EQ(ZColors::isDark(button), dark);
        EXPECT_EQ(ZColors::textPrimary(button), ZColors::textPrimary(brightness));
        // Then in a row that is not placed either, and in the end in a shown window.
        auto *row = new QFrame;
        (new QVBoxLayout(row))->addWidget(button);
        // The row is now the button's top-level widget, yet it was never shown, so the
        // application's theme still has to decide.
        EXPECT_EQ(ZColors::isDark(button), dark);
        QWidget window;
        (new QVBoxLayout(&window))->addWidget(row);
        window.show();
        EXPECT_EQ(ZColors::isDark(button), dark);
    }
}

// A variant takes effect whether it is set before the widget is first polished or while it is shown, and setting
// the one it has changes nothing.
TEST_F(ZDesignTest, AVariantShowsWhenSetBeforeTheFirstPolishOrWhileShown)
{
    _design.apply(*qApp, ZBrightness::light);
    const ZTheme &theme = _design.theme(ZBrightness::light);
    QWidget host;
    auto *layout = new QVBoxLayout(&host);
    auto *button = new QPushButton(QStringLiteral("Delete"));
    ZStyleVariant::set(button, ZStyleVariant::filled);
    // Replaces the first variant before any style has been computed; the last one set has to win.
    ZStyleVariant::set(button, ZStyleVariant::danger);
    layout->addWidget(button);
    host.resize(240, 100);
    host.show();
    QApplication::processEvents();
    // Grabs again on each call. No events are processed between setting a variant and reading it,
    // so the new style must be in force when set() returns.
    const auto top = [&] { return pixelAt(*button, {button->width() / 2, 3}); };
    EXPECT_EQ(top(), theme.scheme.error);
    ZStyleVariant::set(button, ZStyleVariant::filled);
    EXPECT_EQ(top(), theme.scheme.primary);
    ZStyleVariant::set(button, ZStyleVariant::filled);
    EXPECT_EQ(top(), theme.scheme.primary);
    ZStyleVariant::set(button, ZStyleVariant::danger);
    EXPECT_EQ(top(), theme.scheme.error);
}

// A colour that is data tints the widget it is given to: the widgets inside it show it through, they are not
// tinted once more (a fill that is not opaque would come out twice as strong on them).
TEST_F(ZDesignTest, AnAccentTintsItsWidgetAndNotTheWidgetsInsideIt)
{
    _design.apply(*qApp, ZBrightness::light);
    QWidget host;
    auto *layout = new QVBoxLayout(&host);
    auto *box = new QFrame;
    ZStyleVariant::set(box, ZStyleVariant::tile);
    auto *inside = new QVBoxLayout(box);
    inside->setContentsMargins(20, 20, 20, 20);
    auto *label = new QLabel;
    label->setFixedSize(60, 30);
    inside->addWidget(label);
    layout->addWidget(box);
    host.resize(240, 140);
    host.show();
    QApplication::processEvents();
    // Set only after the box is shown, so the tint has to reach a widget that is already styled.
    ZStyleVariant::setAccent(box, {}, ZColors::withOpacity(QColor(0xEF, 0x44, 0x44), 0.5));
    QApplication::processEvents();
    const QImage picture = box->grab().toImage();
    // Lies in the 20-pixel margin above the label, where only the box itself paints.
    const QColor boxFill = picture.pixelColor(box->width() / 2, 10);
    // Guards the comparison that follows: without any tint, box and label would match as well.
    EXPECT_NE(boxFill, ZColors::cardSurface(box));
    // The label's geometry is relative to the box, so it fits this picture directly. A second tint
    // at 0.5 would cover 0.5 + 0.5 * 0.5 = 0.75 of the colour below and differ from the box.
    EXPECT_EQ(picture.pixelColor(label->geometry().center()), boxFill);
}

// A property of two values re-styles a shown widget at once, both ways.
TEST_F(ZDesignTest, ASelectedTileShowsItsTintWhileShown)
{
    _design.apply(*qApp, ZBrightness::light);
    QWidget host;
    auto *layout = new QVBoxLayout(&host);
    auto *tile = new QFrame;
    tile->setFixedSize(120, 60);
    ZStyleVariant::set(tile, ZStyleVariant::tile);
    layout->addWidget(tile);
    host.show();
    QApplication::processEvents();
    // The centre of the 120 by 60 tile, read without processing events, so a re-style that waits
    // for the event loop would fail.
    const auto middle = [&] { return pixelAt(*tile, {60, 30}); };
    EXPECT_EQ(middle(), ZColors::cardSurface(tile));
    ZStyleVariant::setProperty(tile, ZStyleVariant::selectedProperty, true);
    EXPECT_EQ(middle(), ZColors::primarySoft(tile));
    // Going back matters as much as going in: the tint must not remain once the property is false.
    ZStyleVariant::setProperty(tile, ZStyleVariant::selectedProperty, false);
    EXPECT_EQ(middle(), ZColors::cardSurface(tile));
}

// A box on a panel (a section of the feedback pane, the language field of the preferences) stands out from the panel
// in both themes, also in the dark one, where the card surface is the panel's own colour; selected, it is tinted.
TEST_F(ZDesignTest, ATileOnAPanelStandsOutInBothThemes)
{
    // Covers both panel variants in both themes, four combinations, with the trace naming the one
    // that fails.
    for (const char *surface : {ZStyleVariant::panel, ZStyleVariant::plainPanel}) {
        for (const ZBrightness brightness : {ZBrightness::light, ZBrightness::dark}) {
            SCOPED_TRACE(std::string(surface) + (brightness == ZBrightness::dark ? " dark" : " light"));
            _design.apply(*qApp, brightness);
            QFrame panel;
            ZStyleVariant::set(&panel, surface);
            auto *layout = new QVBoxLayout(&panel);
            layout->setContentsMargins(20, 20, 20, 20);
            auto *tile = new QFrame;
            tile->setFixedSize(120, 60);
            ZStyleVariant::set(tile, ZStyleVariant::tile);
            layout->addWidget(tile);
            panel.show();
            QApplication::processEvents();
            // x = 10 falls in the 20-pixel margin left of the tile, so this reads the panel alone
            // and confirms the colour the tile is compared with.
            EXPECT_EQ(pixelAt(panel, {10, 40}), ZColors::panelSurface(&panel));
            // In the dark theme the card and panel surfaces are both 0x252640, so a tile filled
            // with the plain card surface would vanish here.
            EXPECT_NE(pixelAt(*tile, {60, 30}), ZColors::panelSurface(&panel));
            ZStyleVariant::setProperty(tile, ZStyleVariant::selectedProperty, true);
            EXPECT_EQ(pixelAt(*tile, {60, 30}), ZColors::primarySoft(tile));
        }
    }
}
