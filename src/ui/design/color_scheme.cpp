/*
 * Supplies the light and the dark palette as complete ZColorScheme values, built afresh on each
 * call. ZColors::error reads its colour from here, while colors.cpp keeps its own copies of other
 * roles: its kPrimary pair equals primary in both schemes and its kPageBackground pair equals
 * surface. Changing such a role means changing both places to keep them equal.
 */
#include "ui/design/color_scheme.h"

namespace {

// QColor::fromRgb ignores the top byte, so the result is opaque whatever the alpha digits say:
// 0xFF1152D4 gives red 17, green 82, blue 212.
QColor rgb(QRgb value) { return QColor::fromRgb(value); }

} // namespace

ZColorScheme ZColorScheme::light()
{
    // Designated initialisers have to follow the declaration order of the struct; a colour left
    // out would still compile and be an invalid QColor.
    return ZColorScheme{
        .brightness = ZBrightness::light,
        .primary = rgb(0xFF1152D4),
        .onPrimary = rgb(0xFFFFFFFF),
        .secondary = rgb(0xFF1152D4),
        .onSecondary = rgb(0xFF000000),
        .error = rgb(0xFFEF4444),
        .onError = rgb(0xFFFFFFFF),
        .surface = rgb(0xFFF5F7FB),
        .onSurface = rgb(0xFF1A1A1A),
        .secondaryContainer = rgb(0xFFE8F0FF),
        .onSecondaryContainer = rgb(0xFF1152D4),
        .surfaceContainerLowest = rgb(0xFFFFFFFF),
        .surfaceContainerLow = rgb(0xFFF8F8FA),
        .surfaceContainer = rgb(0xFFF8F8FA),
        .onSurfaceVariant = rgb(0xFF6B7280),
        .outlineVariant = rgb(0xFFE6EAF2),
        .background = rgb(0xFFFFFFFF),
        .onBackground = rgb(0xFF000000),
        .outline = rgb(0xFFC3CAD6),
        .inverseSurface = rgb(0xFF2B2C3F),
        .onInverseSurface = rgb(0xFFF0F0F5),
    };
}

ZColorScheme ZColorScheme::dark()
{
    // The three surfaceContainer roles share one colour here, so a box on a panel does not stand
    // out by itself; ZColors::insetSurface mixes in 6% of the text colour for that.
    return ZColorScheme{
        .brightness = ZBrightness::dark,
        .primary = rgb(0xFF7EADF8),
        .onPrimary = rgb(0xFF1A1B2E),
        .secondary = rgb(0xFF7EADF8),
        .onSecondary = rgb(0xFF000000),
        .error = rgb(0xFFF56565),
        .onError = rgb(0xFF000000),
        .surface = rgb(0xFF1A1B2E),
        .onSurface = rgb(0xFFF0F0F5),
        .secondaryContainer = rgb(0xFF2C4370),
        .onSecondaryContainer = rgb(0xFF7EADF8),
        .surfaceContainerLowest = rgb(0xFF252640),
        .surfaceContainerLow = rgb(0xFF252640),
        .surfaceContainer = rgb(0xFF252640),
        .onSurfaceVariant = rgb(0xFF9A9AB0),
        .outlineVariant = rgb(0xFF2E2F4A),
        .background = rgb(0xFF121212),
        .onBackground = rgb(0xFFFFFFFF),
        .outline = rgb(0xFF4A4B68),
        .inverseSurface = rgb(0xFFF0F0F5),
        .onInverseSurface = rgb(0xFF1A1B2E),
    };
}
