#pragma once

#include <QColor>
#include <QString>

struct ZTheme;

// The application style sheet of a theme: the component settings of the theme as Qt style sheet rules, with the
// variants of ZStyleVariant. Applied on top of the Fusion style and the theme's palette.
class ZStyleSheet {
public:
    static QString build(const ZTheme &theme);
    // "#RRGGBB" for opaque colours, "rgba(r, g, b, a)" otherwise.
    static QString colorText(const QColor &color);
};
