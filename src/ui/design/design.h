#pragma once

#include "ui/design/brightness.h"
#include "ui/design/theme.h"

#include <QCoroTask>
#include <QPalette>
#include <QString>

#include <functional>
#include <optional>

class QApplication;

// The design system: the light and the dark theme, built once at start-up, and the switch between them.
class ZDesign {
public:
    // Receives the debug lines of initialize. (It takes the application logger's debug output.)
    using DebugSink = std::function<void(const QString &)>;

    // Registers the shipped fonts and builds both themes. Fails with ZStateError when "Inter" cannot be loaded
    // from the resources or when the themes are already built.
    QCoro::Task<void> initialize(DebugSink debug);

    bool isInitialized() const { return _lightTheme && _darkTheme; }
    // The built themes; ZStateError before initialize has finished.
    const ZTheme &lightTheme() const;
    const ZTheme &darkTheme() const;
    const ZTheme &theme(ZBrightness brightness) const;

    // Shows the theme of `brightness` in every window: the Fusion style, the theme's palette, font and style
    // sheet on the application, then every open widget re-polished and repainted (open dialogs included).
    void apply(QApplication &app, ZBrightness brightness) const;

    // The application palette as it was before a theme was first applied: the platform's own, which tells the
    // operating system's brightness where no other source does. Empty until apply has run once.
    static std::optional<QPalette> platformPalette();

private:
    std::optional<ZTheme> _lightTheme;
    std::optional<ZTheme> _darkTheme;
};
