#pragma once

#include "ui/design/brightness.h"

#include <QColor>

class QPalette;
class QWidget;

// The named colours that pages use where the palette has no role for a colour. Each getter gives the dark value
// when the context is shown in the dark theme, else the light value. The context is any widget (its window's
// palette decides); a null context reads the application palette.
class ZColors {
public:
    static bool isDark(const QWidget *context);
    static bool isDark(const QPalette &palette);
    static ZBrightness brightness(const QWidget *context);

    static QColor primary(const QWidget *context);
    static QColor primarySoft(const QWidget *context);
    static QColor pageBackground(const QWidget *context);
    static QColor cardSurface(const QWidget *context);
    static QColor panelSurface(const QWidget *context);
    // A box on a panel: the card surface, which in the dark theme is the panel's own colour, set off there.
    static QColor insetSurface(const QWidget *context);
    static QColor border(const QWidget *context);
    static QColor textPrimary(const QWidget *context);
    static QColor textSecondary(const QWidget *context);
    static QColor positive(const QWidget *context);
    // The theme's error colour (destructive actions, failure icons and texts).
    static QColor error(const QWidget *context);
    // Between positive and error: mixed feelings, middling ratings.
    static QColor caution(const QWidget *context);

    static QColor primary(ZBrightness brightness);
    static QColor primarySoft(ZBrightness brightness);
    static QColor pageBackground(ZBrightness brightness);
    static QColor cardSurface(ZBrightness brightness);
    static QColor panelSurface(ZBrightness brightness);
    static QColor insetSurface(ZBrightness brightness);
    static QColor border(ZBrightness brightness);
    static QColor textPrimary(ZBrightness brightness);
    static QColor textSecondary(ZBrightness brightness);
    static QColor positive(ZBrightness brightness);
    static QColor error(ZBrightness brightness);
    static QColor caution(ZBrightness brightness);

    // The tones of ratings, scores and tagged categories (good, middling, poor), the same in both themes: the
    // light theme's positive, caution and error.
    static QColor goodTone();
    static QColor middlingTone();
    static QColor poorTone();
    // The stars of an average rating, the same in both themes.
    static QColor star();

    // The brand gradient's two ends (top left, bottom right) and white on it at `opacity` (0 to 1): the same in
    // both themes.
    static QColor brandStart();
    static QColor brandEnd();
    static QColor onBrand(double opacity = 1.0);

    // `overlay` at `opacity` (0 to 1) laid over an opaque `base`, flattened: the colour of a state layer.
    static QColor blend(const QColor &base, const QColor &overlay, double opacity);
    // `color` with its alpha set to `opacity` (0 to 1).
    static QColor withOpacity(QColor color, double opacity);
};
