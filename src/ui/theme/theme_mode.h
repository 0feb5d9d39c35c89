#pragma once

#include "ui/design/brightness.h"

#include <QString>

// The user's theme choice, in this order: follow the operating system, always light, always dark.
enum class ThemeMode {
    system,
    light,
    dark
};

// The stored text of a mode: "system", "light" or "dark".
QString themeModeStorageName(ThemeMode mode);
// Reads a stored text: exactly "light" gives light and exactly "dark" gives dark; anything else (nothing stored,
// another letter case such as "Dark", unknown text) gives system.
ThemeMode themeModeFromStorage(const QString &stored);
// The brightness a mode shows, `systemBrightness` being the operating system's.
ZBrightness resolveThemeMode(ThemeMode mode, ZBrightness systemBrightness);
