#include "ui/design/colors.h"

#include "ui/design/color_scheme.h"

#include <QApplication>
#include <QPalette>
#include <QWidget>

namespace {

struct ColorPair {
    QRgb light;
    QRgb dark;
};

constexpr ColorPair kPrimary{0xFF1152D4, 0xFF7EADF8};
constexpr ColorPair kPrimarySoft{0xFFE8F0FF, 0xFF2C4370};
constexpr ColorPair kPageBackground{0xFFF5F7FB, 0xFF1A1B2E};
constexpr ColorPair kCardSurface{0xFFF8F8FA, 0xFF252640};
constexpr ColorPair kPanelSurface{0xFFFFFFFF, 0xFF252640};
constexpr ColorPair kBorder{0xFFE6EAF2, 0xFF2E2F4A};
constexpr ColorPair kTextPrimary{0xFF1A1A1A, 0xFFF0F0F5};
constexpr ColorPair kTextSecondary{0xFF6B7280, 0xFF9A9AB0};
constexpr ColorPair kPositive{0xFF22C55E, 0xFF66D98A};
constexpr ColorPair kCaution{0xFFEAB308, 0xFFF5C842};

QColor pick(const ColorPair &pair, ZBrightness brightness)
{
    return QColor::fromRgb(brightness == ZBrightness::dark ? pair.dark : pair.light);
}

} // namespace

bool ZColors::isDark(const QPalette &palette)
{
    // Every surface of the dark theme is far below mid-grey, every surface of the light theme far above it.
    return palette.color(QPalette::Active, QPalette::Window).lightness() < 128;
}

bool ZColors::isDark(const QWidget *context)
{
    // The window decides rather than the widget itself: a filled button's own palette carries the primary
    // colour as its background, which says nothing about the theme around it. A widget that is still being
    // built, in no window that is shown or placed yet, is its own "window", and the palette its style sheet gave
    // it says as little (an icon button's transparent background reads as black): the application's theme
    // decides there.
    if (context) {
        const QWidget *window = context->window();
        if (window->isVisible() || window->parentWidget())
            return isDark(window->palette());
    }
    return isDark(QApplication::palette());
}

ZBrightness ZColors::brightness(const QWidget *context)
{
    return isDark(context) ? ZBrightness::dark : ZBrightness::light;
}

QColor ZColors::primary(ZBrightness b) { return pick(kPrimary, b); }
QColor ZColors::primarySoft(ZBrightness b) { return pick(kPrimarySoft, b); }
QColor ZColors::pageBackground(ZBrightness b) { return pick(kPageBackground, b); }
QColor ZColors::cardSurface(ZBrightness b) { return pick(kCardSurface, b); }
QColor ZColors::panelSurface(ZBrightness b) { return pick(kPanelSurface, b); }
QColor ZColors::insetSurface(ZBrightness b)
{
    return b == ZBrightness::dark ? blend(panelSurface(b), textPrimary(b), 0.06) : cardSurface(b);
}
QColor ZColors::border(ZBrightness b) { return pick(kBorder, b); }
QColor ZColors::textPrimary(ZBrightness b) { return pick(kTextPrimary, b); }
QColor ZColors::textSecondary(ZBrightness b) { return pick(kTextSecondary, b); }
QColor ZColors::positive(ZBrightness b) { return pick(kPositive, b); }
QColor ZColors::error(ZBrightness b)
{
    return (b == ZBrightness::dark ? ZColorScheme::dark() : ZColorScheme::light()).error;
}
QColor ZColors::caution(ZBrightness b) { return pick(kCaution, b); }

QColor ZColors::goodTone() { return positive(ZBrightness::light); }
QColor ZColors::middlingTone() { return caution(ZBrightness::light); }
QColor ZColors::poorTone() { return error(ZBrightness::light); }
QColor ZColors::star() { return QColor(0xF4, 0xB4, 0x00); }

QColor ZColors::primary(const QWidget *c) { return primary(brightness(c)); }
QColor ZColors::primarySoft(const QWidget *c) { return primarySoft(brightness(c)); }
QColor ZColors::pageBackground(const QWidget *c) { return pageBackground(brightness(c)); }
QColor ZColors::cardSurface(const QWidget *c) { return cardSurface(brightness(c)); }
QColor ZColors::panelSurface(const QWidget *c) { return panelSurface(brightness(c)); }
QColor ZColors::insetSurface(const QWidget *c) { return insetSurface(brightness(c)); }
QColor ZColors::border(const QWidget *c) { return border(brightness(c)); }
QColor ZColors::textPrimary(const QWidget *c) { return textPrimary(brightness(c)); }
QColor ZColors::textSecondary(const QWidget *c) { return textSecondary(brightness(c)); }
QColor ZColors::positive(const QWidget *c) { return positive(brightness(c)); }
QColor ZColors::error(const QWidget *c) { return error(brightness(c)); }
QColor ZColors::caution(const QWidget *c) { return caution(brightness(c)); }

QColor ZColors::brandStart() { return QColor(0x0F, 0x4B, 0xCF); }
QColor ZColors::brandEnd() { return QColor(0x2D, 0x78, 0xF6); }
QColor ZColors::onBrand(double opacity) { return withOpacity(Qt::white, opacity); }

QColor ZColors::blend(const QColor &base, const QColor &overlay, double opacity)
{
    auto mix = [&](int b, int o) { return static_cast<int>(b + (o - b) * opacity + 0.5); };
    return QColor(mix(base.red(), overlay.red()), mix(base.green(), overlay.green()), mix(base.blue(), overlay.blue()));
}

QColor ZColors::withOpacity(QColor color, double opacity)
{
    color.setAlphaF(static_cast<float>(opacity));
    return color;
}
