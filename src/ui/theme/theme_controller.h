#pragma once

#include "ui/design/brightness.h"
#include "ui/theme/theme_mode.h"

#include <QObject>
#include <QPointer>

class QApplication;
class ZDesign;
class ZSystemBrightness;

// Shows the theme that the user's mode asks for: light, dark, or the operating system's brightness, following
// the system while the mode is system. The theme mode holder gives it each new mode; the design system paints.
class ZThemeController : public QObject {
    Q_OBJECT
public:
    // `design` must be initialized and outlive the controller. Without a watcher, one of its own is made.
    ZThemeController(QApplication &app, const ZDesign &design, ZSystemBrightness *system = nullptr,
                     QObject *parent = nullptr);

    ThemeMode mode() const { return _mode; }
    // The brightness shown now.
    ZBrightness brightness() const { return _brightness; }
    // Shows the theme of `mode` (applied even when it equals the current one, so the first call paints).
    void setMode(ThemeMode mode);

signals:
    void brightnessChanged(ZBrightness brightness);

private:
    void show(ZBrightness brightness);
    void systemChanged(ZBrightness brightness);

    QApplication &_app;
    const ZDesign &_design;
    QPointer<ZSystemBrightness> _system;
    ThemeMode _mode = ThemeMode::system;
    ZBrightness _brightness = ZBrightness::light;
    bool _shown = false;
};
