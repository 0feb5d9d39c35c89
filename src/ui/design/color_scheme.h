#pragma once

#include "ui/design/brightness.h"

#include <QColor>

// The colour roles of a theme. The roles the design fixes come first; outline, the inverse pair and the
// high containers are derived from them the way Material 3 would.
struct ZColorScheme {
    ZBrightness brightness = ZBrightness::light;
    QColor primary;
    QColor onPrimary;
    QColor secondary;
    QColor onSecondary;
    QColor error;
    QColor onError;
    QColor surface;
    QColor onSurface;
    QColor secondaryContainer;
    QColor onSecondaryContainer;
    QColor surfaceContainerLowest;
    QColor surfaceContainerLow;
    QColor surfaceContainer;
    QColor onSurfaceVariant;
    QColor outlineVariant;
    QColor background;
    QColor onBackground;
    // Derived roles.
    QColor outline;
    QColor inverseSurface;
    QColor onInverseSurface;

    static ZColorScheme light();
    static ZColorScheme dark();

    bool operator==(const ZColorScheme &) const = default;
};
