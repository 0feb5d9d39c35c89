#pragma once

#include <QColor>
#include <QFont>
#include <QString>

// One style of the text theme. `size` is in logical pixels, `weight` on the CSS scale (400 regular, 700 bold).
// `height` is the line height as a multiple of the size and `letterSpacing` is in logical pixels; both are
// those of the Material 3 type scale for the style's role.
struct ZTextStyle {
    int size = 14;
    int weight = 400;
    QColor color;
    double height = 1.43;
    double letterSpacing = 0.0;

    // The style as a font of the given family.
    QFont font(const QString &family) const;
    // The line height in logical pixels.
    double lineHeight() const { return size * height; }

    bool operator==(const ZTextStyle &) const = default;
};
