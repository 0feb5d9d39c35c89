/*
 * Checks how a ThemeMode is written to and read from its stored text, and how a mode together with
 * the operating system's brightness gives the brightness to use. A stored text outside the three
 * exact names is expected to read as system instead of failing.
 */
#include "ui/theme/theme_mode.h"

#include <gtest/gtest.h>

TEST(ThemeMode, StoredTextsReadAsTheirMode)
{
    struct Case {
        const char *stored;
        ThemeMode mode;
    };
    // Case and surrounding spaces count, so "Dark" and "dark " fall back to system just like the
    // unknown "auto".
    const Case cases[] = {
        {"light", ThemeMode::light},  {"dark", ThemeMode::dark},    {"system", ThemeMode::system},
        {"", ThemeMode::system},      {"Dark", ThemeMode::system},  {"LIGHT", ThemeMode::system},
        {" dark", ThemeMode::system}, {"dark ", ThemeMode::system}, {"auto", ThemeMode::system},
    };
    for (const Case &c : cases)
        EXPECT_EQ(themeModeFromStorage(QString::fromLatin1(c.stored)), c.mode) << '"' << c.stored << '"';
    EXPECT_EQ(themeModeFromStorage(QString()), ThemeMode::system);
}

TEST(ThemeMode, EveryModeSurvivesStoring)
{
    const std::pair<ThemeMode, const char *> names[] = {
        {ThemeMode::system, "system"}, {ThemeMode::light, "light"}, {ThemeMode::dark, "dark"}};
    for (const auto &[mode, name] : names) {
        // The literal is checked too, since the round trip alone would still pass if both
        // directions changed together.
        EXPECT_EQ(themeModeStorageName(mode), QString::fromLatin1(name));
        EXPECT_EQ(themeModeFromStorage(themeModeStorageName(mode)), mode);
    }
}

TEST(ThemeMode, OnlySystemFollowsTheOperatingSystem)
{
    for (ZBrightness os : {ZBrightness::light, ZBrightness::dark}) {
        EXPECT_EQ(resolveThemeMode(ThemeMode::system, os), os);
        EXPECT_EQ(resolveThemeMode(ThemeMode::light, os), ZBrightness::light);
        EXPECT_EQ(resolveThemeMode(ThemeMode::dark, os), ZBrightness::dark);
    }
}
