#include "ui/design/typography.h"

ZTextTheme ZTypography::textTheme(const QColor &primary, const QColor &secondary)
{
    // Line heights and letter spacings are those of the Material 3 scale for each role (its line height over its
    // own size), kept while the sizes are ours.
    return ZTextTheme{
        .displayLarge = {32, 700, primary, 1.12, -0.25},
        .displayMedium = {28, 700, primary, 1.16, 0.0},
        .displaySmall = {24, 700, primary, 1.22, 0.0},
        .headlineLarge = {22, 600, primary, 1.25, 0.0},
        .headlineMedium = {20, 600, primary, 1.29, 0.0},
        .headlineSmall = {18, 600, primary, 1.33, 0.0},
        .titleLarge = {16, 600, primary, 1.27, 0.0},
        .titleMedium = {14, 600, primary, 1.50, 0.15},
        .titleSmall = {12, 600, primary, 1.43, 0.1},
        .bodyLarge = {16, 400, primary, 1.50, 0.5},
        .bodyMedium = {14, 400, primary, 1.43, 0.25},
        .bodySmall = {12, 400, secondary, 1.33, 0.4},
        .labelLarge = {14, 500, primary, 1.43, 0.1},
        .labelMedium = {12, 500, secondary, 1.33, 0.5},
        .labelSmall = {10, 500, secondary, 1.45, 0.5},
    };
}
