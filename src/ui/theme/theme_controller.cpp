/*
 * Turns the chosen mode and the system's brightness into one brightness, applies the design with
 * it and signals a change.
 */
#include "ui/theme/theme_controller.h"

#include "ui/design/design.h"
#include "ui/theme/system_brightness.h"

#include <QApplication>

ZThemeController::ZThemeController(QApplication &app, const ZDesign &design, ZSystemBrightness *system, QObject *parent)
    : QObject(parent), _app(app), _design(design), _system(system ? system : new ZSystemBrightness(this))
{
    connect(_system, &ZSystemBrightness::brightnessChanged, this, &ZThemeController::systemChanged);
}

void ZThemeController::setMode(ThemeMode mode)
{
    _mode = mode;
    // The QPointer is null once a watcher passed in has been destroyed; the platform is then asked
    // directly.
    const ZBrightness system = _system ? _system->brightness() : ZSystemBrightness::platformBrightness();
    show(resolveThemeMode(mode, system));
}

void ZThemeController::systemChanged(ZBrightness brightness)
{
    if (_mode == ThemeMode::system)
        show(brightness);
}

void ZThemeController::show(ZBrightness brightness)
{
    // The first call counts as a change even for light, which _brightness already holds by
    // default.
    const bool changed = !_shown || brightness != _brightness;
    _brightness = brightness;
    _shown = true;
    _design.apply(_app, brightness);
    if (changed)
        emit brightnessChanged(brightness);
}

#include "moc_theme_controller.cpp"
