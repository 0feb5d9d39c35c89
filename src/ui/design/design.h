#pragma once

#include "ui/design/brightness.h"
#include "ui/design/theme.h"

#include <QCoroTask>
#include <QPalette>
#include <QString>

#include <functional>
#include <optional>

class QApplication;

// The design system: the light and the dark theme, and the switch between them. Each theme is built once, when it is
// first asked for (start-up builds the one it shows first, and the other once the first window has painted).
class ZDesign {
public:
    // Receives the debug lines of initialize. (It takes the application logger's debug output.)
    using DebugSink = std::function<void(const QString &)>;

    // Registers the shipped fonts and makes both themes available. Fails with ZStateError when "Inter" cannot be
    // loaded from the resources or when the design system is already initialised.
    QCoro::Task<void> initialize(DebugSink debug);

    bool isInitialized() const { return _initialized; }
    // Builds the themes not built yet (start-up does it once the first window has painted).
    void buildThemes() const;
    // The themes, built on first use; ZStateError before initialize has finished.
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
    bool _initialized = false;
    mutable std::optional<ZTheme> _lightTheme;
    mutable std::optional<ZTheme> _darkTheme;
};
