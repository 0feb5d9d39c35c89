/*
 * Checks that the theme controller puts the right brightness on the real application palette. A
 * change travels from the fixture's pretended system value through a ThemeChange event to the
 * watcher, from there to the controller and into the palette, which the tests read back. The mode
 * decides whether that value counts at all.
 */
#include "ui/theme/theme_controller.h"

#include "support/run_task.h"
#include "ui/design/colors.h"
#include "ui/design/design.h"
#include "ui/theme/system_brightness.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>

#include <vector>

namespace {

class ZThemeControllerTest : public ::testing::Test {
protected:
    // Waits until the design is initialised, before a test hands it to a controller.
    void SetUp() override { test_support::runTask(_design.initialize({})); }
    void TearDown() override
    {
        // Style sheet and palette belong to the whole application, so a dark theme left here would
        // carry over into later tests.
        qApp->setStyleSheet(QString());
        QApplication::setPalette(ZDesign::platformPalette().value_or(QPalette()));
    }

    void osChangesTo(ZBrightness brightness)
    {
        // The value is set before the event because the watcher reads it while handling that
        // event. sendEvent returns after delivery, so callers can check the palette at once.
        _os = brightness;
        QEvent event(QEvent::ThemeChange);
        QCoreApplication::sendEvent(qApp, &event);
    }

    static bool appIsDark() { return ZColors::isDark(QApplication::palette()); }

    ZDesign _design;
    std::optional<ZBrightness> _os = ZBrightness::light;
};

} // namespace

TEST_F(ZThemeControllerTest, StoredModesWinOverTheOperatingSystem)
{
    struct Case {
        ThemeMode mode;
        ZBrightness os;
        bool dark;
    };
    const Case cases[] = {
        {ThemeMode::dark, ZBrightness::light, true},
        {ThemeMode::light, ZBrightness::dark, false},
        {ThemeMode::system, ZBrightness::dark, true},
        {ThemeMode::system, ZBrightness::light, false},
    };
    for (const Case &c : cases) {
        // Set before the watcher exists, so the case starts with this value and needs no event.
        _os = c.os;
        auto *watcher = new ZSystemBrightness([this] { return _os; });
        ZThemeController controller(*qApp, _design, watcher);
        // The controller now owns the watcher, and both go at the end of each round.
        watcher->setParent(&controller);
        controller.setMode(c.mode);
        EXPECT_EQ(appIsDark(), c.dark) << static_cast<int>(c.mode) << "/" << static_cast<int>(c.os);
        EXPECT_EQ(controller.brightness() == ZBrightness::dark, c.dark);
    }
}

TEST_F(ZThemeControllerTest, SystemModeFollowsAnOperatingSystemChangeOtherModesDoNot)
{
    auto *watcher = new ZSystemBrightness([this] { return _os; });
    ZThemeController controller(*qApp, _design, watcher);
    watcher->setParent(&controller);
    std::vector<ZBrightness> shown;
    QObject::connect(&controller, &ZThemeController::brightnessChanged,
                     [&shown](ZBrightness b) { shown.push_back(b); });

    controller.setMode(ThemeMode::system);
    EXPECT_FALSE(appIsDark());
    osChangesTo(ZBrightness::dark);
    EXPECT_TRUE(appIsDark());

    controller.setMode(ThemeMode::light);
    EXPECT_FALSE(appIsDark());
    // Two real system changes while light is chosen; neither may reach the palette or the signal.
    osChangesTo(ZBrightness::light);
    osChangesTo(ZBrightness::dark);
    EXPECT_FALSE(appIsDark());

    // Going back to system mode uses the present system value, dark, without waiting for another
    // event.
    controller.setMode(ThemeMode::system);
    EXPECT_TRUE(appIsDark());
    // light (first paint), dark, light, dark.
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[3], ZBrightness::dark);
}
