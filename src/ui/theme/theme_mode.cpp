/*
 * Converts theme modes to and from their stored text and resolves them to a brightness, with
 * system as the fallback throughout.
 */
#include "ui/theme/theme_mode.h"

QString themeModeStorageName(ThemeMode mode)
{
    switch (mode) {
    case ThemeMode::light:
        return QStringLiteral("light");
    case ThemeMode::dark:
        return QStringLiteral("dark");
    case ThemeMode::system:
        // Leaves the switch for the shared return below, which also serves a value outside the
        // enum.
        break;
    }
    return QStringLiteral("system");
}

ThemeMode themeModeFromStorage(const QString &stored)
{
    if (stored == QLatin1String("light"))
        return ThemeMode::light;
    if (stored == QLatin1String("dark"))
        return ThemeMode::dark;
    // A misspelt preference therefore never fails.
    return ThemeMode::system;
}

ZBrightness resolveThemeMode(ThemeMode mode, ZBrightness systemBrightness)
{
    switch (mode) {
    case ThemeMode::light:
        return ZBrightness::light;
    case ThemeMode::dark:
        return ZBrightness::dark;
    case ThemeMode::system:
        break;
    }
    return systemBrightness;
}
