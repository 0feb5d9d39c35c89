/*
 * Checks how light or dark is read from a registry value and from a palette, and then the watcher
 * that reports changes. The watcher gets its reading from a function passed in, so the test plays
 * the operating system by changing a variable and sending a ThemeChange event to the application.
 */
#include "ui/theme/system_brightness.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>

#include <vector>

TEST(ZSystemBrightness, RegistryValueReadsAsBrightness)
{
    struct Case {
        QVariant value;
        std::optional<ZBrightness> expected;
    };
    // Numbers and numeric strings read alike. "yes" must give no answer: a plain conversion to int
    // yields 0 and would pass for dark.
    const Case cases[] = {
        {QVariant(0), ZBrightness::dark},
        {QVariant(1), ZBrightness::light},
        {QVariant(QStringLiteral("0")), ZBrightness::dark},
        {QVariant(QStringLiteral("1")), ZBrightness::light},
        {QVariant(), std::nullopt},
        {QVariant(QStringLiteral("yes")), std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ZSystemBrightness::fromAppsUseLightTheme(c.value), c.expected) << c.value.toString().toStdString();
}

TEST(ZSystemBrightness, PaletteLightnessDecidesElsewhere)
{
    QPalette dark;
    // Window and text colours are both set, so the machine's default palette does not affect the
    // result.
    dark.setColor(QPalette::Window, QColor(0x2B, 0x2B, 0x2B));
    dark.setColor(QPalette::WindowText, QColor(0xEE, 0xEE, 0xEE));
    QPalette light;
    light.setColor(QPalette::Window, QColor(0xEF, 0xEF, 0xEF));
    light.setColor(QPalette::WindowText, Qt::black);
    EXPECT_EQ(ZSystemBrightness::fromPalette(dark), ZBrightness::dark);
    EXPECT_EQ(ZSystemBrightness::fromPalette(light), ZBrightness::light);
}

TEST(ZSystemBrightness, ThemeChangeOfThePlatformIsReportedOnce)
{
    std::optional<ZBrightness> os = ZBrightness::light;
    ZSystemBrightness watcher([&os] { return os; });
    std::vector<ZBrightness> changed;
    QObject::connect(&watcher, &ZSystemBrightness::brightnessChanged,
                     [&changed](ZBrightness b) { changed.push_back(b); });
    EXPECT_EQ(watcher.brightness(), ZBrightness::light);

    // The event alone is no change: the source still answers light, so nothing is signalled.
    QEvent unchanged(QEvent::ThemeChange);
    QCoreApplication::sendEvent(qApp, &unchanged);
    EXPECT_TRUE(changed.empty());

    os = ZBrightness::dark;
    QEvent themeChange(QEvent::ThemeChange);
    QCoreApplication::sendEvent(qApp, &themeChange);
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed[0], ZBrightness::dark);
    EXPECT_EQ(watcher.brightness(), ZBrightness::dark);

    // The source still says dark, so a repeated event leaves the count at 1.
    QEvent again(QEvent::ThemeChange);
    QCoreApplication::sendEvent(qApp, &again);
    EXPECT_EQ(changed.size(), 1u);
}
