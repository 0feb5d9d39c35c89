#pragma once

#include <QString>

#include <functional>
#include <vector>

class QWidget;

// Builds the restaurant switcher of the app bar in its compact look. The shell registers the real switcher with
// setRestaurantSwitcherFactory at start-up; until one is registered (and in tests that give none) the app bar
// shows no switcher.
using ZRestaurantSwitcherFactory = std::function<QWidget *(QWidget *parent)>;

struct ZBrandedAppBarOptions {
    // Page actions, in this order, after the switcher. The bar takes ownership.
    std::vector<QWidget *> actions;
    std::function<void()> onBack;
    bool showBackButton = false;
    bool showRestaurantSwitcher = true;
    // Overrides the registered switcher factory for this bar.
    ZRestaurantSwitcherFactory restaurantSwitcher;
};

// The app bar of the narrow layout: the logo (32, radius 8) in a 60-pixel leading area and the title, or a back
// button in a 56-pixel leading area and the logo (28, radius 8) beside the title; then the switcher with 8 pixels
// of space after it and the page actions. The title is one line of plain text, cut with an ellipsis.
// Object names: "brandedAppBar", "appBarLeading", "appBarBackButton", "appLogo", "appBarTitle", "appBarActions".
QWidget *buildBrandedAppBar(const QString &title, ZBrandedAppBarOptions options = {});
// The same with a title taken from `title` when the bar is built and again after every language switch (a text of
// a catalogue: [] { return ::tr(ZDashboardStrings::dashboardTitle); }).
QWidget *buildBrandedAppBar(std::function<QString()> title, ZBrandedAppBarOptions options = {});

void setRestaurantSwitcherFactory(ZRestaurantSwitcherFactory factory);
