#include "ui/design/design.h"

#include "platform/errors/z_exception.h"
#include "ui/design/focus_ring.h"
#include "ui/design/fonts.h"
#include "ui/design/keyboard_activation.h"
#include "ui/design/look.h"

#include <QApplication>
#include <QPointer>
#include <QStyle>
#include <QStyleFactory>
#include <QWidget>

QCoro::Task<void> ZDesign::initialize(DebugSink debug)
{
    auto log = [&debug](const QString &line) {
        if (debug)
            debug(line);
    };
    log(QStringLiteral("ZDesign.initialize: building the light and dark themes"));
    if (_initialized)
        throw ZStateError(QStringLiteral("The design system is already initialized."));
    if (!ZFonts::ensureLoaded()) {
        throw ZStateError(
            QStringLiteral("The font family \"Inter\" could not be loaded from the program's resources (%1).")
                .arg(ZFonts::failedFiles().join(QStringLiteral(", "))));
    }
    _initialized = true;
    log(QStringLiteral("ZDesign.initialize: themes ready (font family %1)").arg(ZFonts::interFamily()));
    co_return;
}

void ZDesign::buildThemes() const
{
    lightTheme();
    darkTheme();
}

const ZTheme &ZDesign::lightTheme() const
{
    if (!_initialized)
        throw ZStateError(QStringLiteral("The light theme is not built yet."));
    if (!_lightTheme)
        _lightTheme = ZTheme::build(ZBrightness::light, ZFonts::interFamily());
    return *_lightTheme;
}

const ZTheme &ZDesign::darkTheme() const
{
    if (!_initialized)
        throw ZStateError(QStringLiteral("The dark theme is not built yet."));
    if (!_darkTheme)
        _darkTheme = ZTheme::build(ZBrightness::dark, ZFonts::interFamily());
    return *_darkTheme;
}

const ZTheme &ZDesign::theme(ZBrightness brightness) const
{
    return brightness == ZBrightness::dark ? darkTheme() : lightTheme();
}

namespace {

std::optional<QPalette> &keptPlatformPalette()
{
    static std::optional<QPalette> palette;
    return palette;
}

} // namespace

std::optional<QPalette> ZDesign::platformPalette() { return keptPlatformPalette(); }

void ZDesign::apply(QApplication &app, ZBrightness brightness) const
{
    const ZTheme &chosen = theme(brightness);
    if (!keptPlatformPalette())
        keptPlatformPalette() = QApplication::palette();
    if (QApplication::style()->name().compare(QStringLiteral("fusion"), Qt::CaseInsensitive) != 0)
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setFont(chosen.baseFont());
    QApplication::setPalette(chosen.palette);
    // A new application style sheet re-polishes every widget; the explicit pass below also covers widgets
    // whose own polish was skipped because they were hidden, and repaints what is on screen now.
    app.setStyleSheet(chosen.styleSheet);
    ZFocusRing::install(app);
    ZKeyboardActivation::install(app);
    QList<QPointer<QWidget>> widgets;
    for (QWidget *widget : QApplication::allWidgets())
        widgets.append(widget);
    for (const QPointer<QWidget> &widget : widgets) {
        if (!widget)
            continue;
        widget->style()->unpolish(widget);
        widget->style()->polish(widget);
    }
    // Then every widget hears of the switch once the new theme is wholly in place, hidden ones too: what a widget
    // tints or paints itself is redone here (ZLook). A widget that a handler deleted meanwhile is skipped.
    QEvent switched(QEvent::StyleChange);
    for (const QPointer<QWidget> &widget : widgets) {
        if (widget)
            QCoreApplication::sendEvent(widget, &switched);
    }
    ZLook::notifySwitched();
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window->isVisible())
            window->update();
    }
}
