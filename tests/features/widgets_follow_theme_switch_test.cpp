/*
 * Opens widgets in the light theme, switches the application to dark while they are open and
 * checks that each shows the colour of the new theme. A table holds one entry per widget, with
 * functions that open it, read its present colour and name the colour expected; one parameterised
 * test runs through the entries. Text colours come from the palette, icon colours from the pixels
 * through ink(). Another widget is covered by adding an entry.
 */
#include "features/onboarding/ui/widgets/setup_frame.h"
#include "features/qr_codes/ui/widgets/qr_action_menu.h"
#include "features/qr_codes/ui/widgets/qr_slider_with_label.h"
#include "features/restaurant/ui/widgets/restaurant_switcher_sheet.h"
#include "features/settings/ui/widgets/settings_choice_dialog.h"
#include "ui/design/colors.h"

#include "../ui/widgets/themed_test.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

#include <cctype>
#include <functional>
#include <string>

namespace {

// The colour of a tinted icon: that of its most opaque pixel.
QColor ink(const QPixmap &pixmap)
{
    // The edges of an icon are smoothed with partly transparent pixels, so the most opaque one is
    // the best witness of the tint.
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    // Starts at alpha 0 and is replaced only by a higher alpha: an empty or fully transparent
    // pixmap gives back transparent, and among equals the first pixel wins.
    QColor best(Qt::transparent);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (pixel.alpha() > best.alpha())
                best = pixel;
        }
    }
    return best;
}

RestaurantModel restaurant(const QString &id, const QString &name)
{
    const ZInstant at = ZInstant::parse(QStringLiteral("2024-03-01T10:00:00Z"));
    return RestaurantModel(id, QStringLiteral("owner"), name, std::nullopt, std::nullopt, std::nullopt, at, at);
}

// `shown` searches the window on each call and keeps no pointer, so it also works for a widget
// that rebuilds its children on the switch. `name` becomes the test's name, so its letters and
// digits must differ from those of the other entries.
struct OpenWidget {
    const char *name;
    // Builds and opens the widget in (or over) `window`.
    std::function<void(QWidget &window)> open;
    // The colour the open widget shows now.
    std::function<QColor(QWidget &window)> shown;
    // The colour it shows in a theme.
    QColor (*expected)(ZBrightness);
};

// Plain functions with the signature that OpenWidget::expected points to.
QColor textSecondary(ZBrightness brightness) { return ZColors::textSecondary(brightness); }
QColor textPrimary(ZBrightness brightness) { return ZColors::textPrimary(brightness); }
QColor primary(ZBrightness brightness) { return ZColors::primary(brightness); }

// The table is set up before main() has made a QApplication, so its entries hold functions, and
// widgets come into being only when a test calls them.
const OpenWidget kOpenWidgets[] = {
    {"the value of a card designer's slider",
     [](QWidget &window) { (new ZQrSliderWithLabel(QStringLiteral("size"), 0, 10, &window))->show(); },
     [](QWidget &window) {
         return window.findChild<QLabel *>(QStringLiteral("sizeValue"))->palette().color(QPalette::WindowText);
     },
     textSecondary},
    {"the restaurant switcher's add entry",
     [](QWidget &window) {
         (new RestaurantSwitcherSheet(&window, {restaurant(QStringLiteral("r1"), QStringLiteral("Bistro"))},
                                      QStringLiteral("r1")))
             ->open();
     },
     [](QWidget &window) {
         auto *add = window.findChild<QPushButton *>(QStringLiteral("restaurantSheetAdd"));
         // The icon is the pixmap of a label inside the button, not the button's own icon().
         return ink(add->findChild<QLabel *>()->pixmap());
     },
     primary},
    {"the check mark of a settings choice",
     [](QWidget &window) {
         SettingsChoiceDialog::Options options;
         options.title = QStringLiteral("Language");
         options.choices = {{QStringLiteral("English"), QStringLiteral("en")},
                            {QStringLiteral("Deutsch"), QStringLiteral("de")}};
         options.current = QStringLiteral("de");
         options.checkMark = true;
         (new SettingsChoiceDialog(options, &window))->show();
     },
     [](QWidget &window) { return ink(window.findChild<QLabel *>(QStringLiteral("settingsChoiceCheck"))->pixmap()); },
     primary},
    {"an icon of a QR card's action menu",
     [](QWidget &window) {
         QrActionMenu::popup(&window, &window, QStringLiteral("cardMenu"),
                             {{QStringLiteral("cardMenuPrint"), QStringLiteral("print"), QStringLiteral("Print"), {}}});
     },
     [](QWidget &window) {
         auto *menu = window.findChild<QMenu *>(QStringLiteral("cardMenu"));
         // Asks for the icon the action holds at this moment, not for one kept from the opening.
         return ink(menu->actions().first()->icon().pixmap(24));
     },
     textPrimary},
    {"the back arrow of the set-up frame",
     [](QWidget &window) {
         (new SetupFrame(
              1, 3, QStringLiteral("Tables"), QString(), new QWidget, [] {}, &window))
             ->show();
     },
     [](QWidget &window) {
         return ink(window.findChild<QToolButton *>(QStringLiteral("setupBackButton"))->icon().pixmap(24));
     },
     textPrimary},
};

class WidgetsFollowThemeSwitch : public ::testing::TestWithParam<OpenWidget> {};

// A theme switch while the widget is open gives it the colours of the new theme, as if it had been opened after
// the switch.
TEST_P(WidgetsFollowThemeSwitch, WhileOpen)
{
    const OpenWidget &widget = GetParam();
    // With the same colour in both themes the test would pass without the widget following
    // anything.
    ASSERT_NE(widget.expected(ZBrightness::light), widget.expected(ZBrightness::dark));
    widget_test::ScopedTheme theme(ZBrightness::light);
    QWidget window;
    window.resize(800, 600);
    window.show();
    widget.open(window);
    QCoreApplication::processEvents();
    // name() gives #rrggbb without alpha, so an icon whose strongest pixel is not fully opaque can
    // still match.
    EXPECT_EQ(widget.shown(window).name(), widget.expected(ZBrightness::light).name());

    // The widget is neither closed nor reopened: the same window has to take on the new colours.
    widget_test::design().apply(*qApp, ZBrightness::dark);
    // Lets changes that were posted to the event loop arrive before the colour is read again.
    QCoreApplication::processEvents();
    EXPECT_EQ(widget.shown(window).name(), widget.expected(ZBrightness::dark).name());
}

INSTANTIATE_TEST_SUITE_P(Widgets, WidgetsFollowThemeSwitch, ::testing::ValuesIn(kOpenWidgets), [](const auto &info) {
    // GoogleTest does not accept spaces or punctuation in names, so "the restaurant switcher's add
    // entry" becomes "therestaurantswitchersaddentry". The cast is needed because isalnum() is
    // undefined for negative char values.
    std::string name;
    for (const char c : std::string(info.param.name))
        if (std::isalnum(static_cast<unsigned char>(c)))
            name += c;
    return name;
});

} // namespace
