/*
 * Pairs the name of each text style with a pointer to its member, so callers can walk the styles
 * of any theme.
 */
#include "ui/design/text_theme.h"

const std::array<ZTextTheme::Entry, 15> &ZTextTheme::entries()
{
    // Member pointers hold no theme, so one static table serves them all: `theme.*entry.style`
    // reads the style. A row too many fails to compile, but a missing one leaves an empty name and
    // a null pointer.
    static const std::array<Entry, 15> all{{
        {"displayLarge", &ZTextTheme::displayLarge},
        {"displayMedium", &ZTextTheme::displayMedium},
        {"displaySmall", &ZTextTheme::displaySmall},
        {"headlineLarge", &ZTextTheme::headlineLarge},
        {"headlineMedium", &ZTextTheme::headlineMedium},
        {"headlineSmall", &ZTextTheme::headlineSmall},
        {"titleLarge", &ZTextTheme::titleLarge},
        {"titleMedium", &ZTextTheme::titleMedium},
        {"titleSmall", &ZTextTheme::titleSmall},
        {"bodyLarge", &ZTextTheme::bodyLarge},
        {"bodyMedium", &ZTextTheme::bodyMedium},
        {"bodySmall", &ZTextTheme::bodySmall},
        {"labelLarge", &ZTextTheme::labelLarge},
        {"labelMedium", &ZTextTheme::labelMedium},
        {"labelSmall", &ZTextTheme::labelSmall},
    }};
    return all;
}
