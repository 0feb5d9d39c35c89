#pragma once

#include "ui/design/brightness.h"

#include <QObject>
#include <QPalette>
#include <QVariant>

#include <functional>
#include <optional>

// The operating system's light or dark setting, and a watcher that reports when it changes. On Windows the
// registry value AppsUseLightTheme decides (0 is dark). Elsewhere the lightness of the platform's palette
// decides: the palette the application had before a theme was first applied (ZDesign::platformPalette), or the
// application palette while none is applied. (Qt 6.4 offers no colour-scheme query; once a theme's palette is
// set, a later change of the platform palette is only seen on Windows.)
class ZSystemBrightness : public QObject {
    Q_OBJECT
public:
    // Reads the current setting; nullopt when it cannot be read (then the platform palette decides).
    using Probe = std::function<std::optional<ZBrightness>()>;

    explicit ZSystemBrightness(QObject *parent = nullptr);
    // A watcher with its own probe, for tests and other platforms.
    ZSystemBrightness(Probe probe, QObject *parent = nullptr);
    ~ZSystemBrightness() override;

    ZBrightness brightness() const { return _brightness; }
    // Reads the setting again and emits brightnessChanged when it differs. Called on the platform's theme
    // and palette change events of the application.
    void refresh();

    // The registry value AppsUseLightTheme read as a brightness: 0 dark, any other number light, nullopt when
    // it is missing or not a number.
    static std::optional<ZBrightness> fromAppsUseLightTheme(const QVariant &value);
    static ZBrightness fromPalette(const QPalette &palette);
    // The brightness of the platform: the registry on Windows, else the kept or current palette.
    static ZBrightness platformBrightness();

signals:
    void brightnessChanged(ZBrightness brightness);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ZBrightness read() const;

    Probe _probe;
    ZBrightness _brightness = ZBrightness::light;
};
