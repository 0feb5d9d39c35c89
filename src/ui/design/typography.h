#pragma once

#include "ui/design/text_theme.h"

#include <QColor>

// The text theme shared by both themes: our sizes, weights and colours on the Material 3 line heights and letter
// spacings. The font family comes from the theme.
class ZTypography {
public:
    static ZTextTheme textTheme(const QColor &primary, const QColor &secondary);
};
