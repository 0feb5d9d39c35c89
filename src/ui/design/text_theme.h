#pragma once

#include "ui/design/text_style.h"

#include <array>
#include <string_view>

// The fifteen text styles of a theme, in the order of the Material 3 type scale.
struct ZTextTheme {
    ZTextStyle displayLarge;
    ZTextStyle displayMedium;
    ZTextStyle displaySmall;
    ZTextStyle headlineLarge;
    ZTextStyle headlineMedium;
    ZTextStyle headlineSmall;
    ZTextStyle titleLarge;
    ZTextStyle titleMedium;
    ZTextStyle titleSmall;
    ZTextStyle bodyLarge;
    ZTextStyle bodyMedium;
    ZTextStyle bodySmall;
    ZTextStyle labelLarge;
    ZTextStyle labelMedium;
    ZTextStyle labelSmall;

    struct Entry {
        std::string_view name;
        ZTextStyle ZTextTheme::*style;
    };
    // Every style with its name ("displayLarge", ...), for style sheets and tables.
    static const std::array<Entry, 15> &entries();

    bool operator==(const ZTextTheme &) const = default;
};
