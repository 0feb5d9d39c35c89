/*
 * Finds out whether the platform is light or dark and reports changes. A probe, by default the
 * registry reader, is asked first, and the palette decides when it has no answer. An event filter
 * on the application calls refresh(), which compares a new reading with the kept one and emits
 * only on a difference.
 */
#include "ui/theme/system_brightness.h"

#include "ui/design/design.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QSettings>

#include <utility>

namespace {

std::optional<ZBrightness> readRegistry()
{
#ifdef Q_OS_WIN
    const QSettings personalize(
        QStringLiteral("HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize"),
        QSettings::NativeFormat);
    return ZSystemBrightness::fromAppsUseLightTheme(personalize.value(QStringLiteral("AppsUseLightTheme")));
#else
    return std::nullopt;
#endif
}

} // namespace

ZSystemBrightness::ZSystemBrightness(QObject *parent) : ZSystemBrightness(Probe(readRegistry), parent) {}

ZSystemBrightness::ZSystemBrightness(Probe probe, QObject *parent) : QObject(parent), _probe(std::move(probe))
{
    _brightness = read();
    // The first reading is taken before the filter is in place and is not signalled. Without an
    // application object no events arrive, and only direct calls of refresh() notice a change.
    if (QCoreApplication::instance())
        QCoreApplication::instance()->installEventFilter(this);
}

ZSystemBrightness::~ZSystemBrightness() = default;

std::optional<ZBrightness> ZSystemBrightness::fromAppsUseLightTheme(const QVariant &value)
{
    if (!value.isValid())
        return std::nullopt;
    // toInt() also returns 0 for text that is no number, which would pass for dark; the flag tells
    // the two apart.
    bool ok = false;
    const int number = value.toInt(&ok);
    if (!ok)
        return std::nullopt;
    return number == 0 ? ZBrightness::dark : ZBrightness::light;
}

ZBrightness ZSystemBrightness::fromPalette(const QPalette &palette)
{
    // The Active group keeps the colours of unfocused windows out of the comparison. Equal
    // lightness counts as light.
    const QColor window = palette.color(QPalette::Active, QPalette::Window);
    const QColor text = palette.color(QPalette::Active, QPalette::WindowText);
    // Dark when the window is darker than its text, as dark platform palettes are.
    return window.lightness() < text.lightness() ? ZBrightness::dark : ZBrightness::light;
}

ZBrightness ZSystemBrightness::platformBrightness()
{
    if (const auto registry = readRegistry())
        return *registry;
    return fromPalette(ZDesign::platformPalette().value_or(QGuiApplication::palette()));
}

ZBrightness ZSystemBrightness::read() const
{
    // Calling an empty std::function throws, so a watcher built with an empty probe goes straight
    // to the palette.
    if (_probe) {
        if (const auto probed = _probe())
            return *probed;
    }
    return fromPalette(ZDesign::platformPalette().value_or(QGuiApplication::palette()));
}

void ZSystemBrightness::refresh()
{
    const ZBrightness now = read();
    if (now == _brightness)
        return;
    // Stored before the signal, so a slot that calls brightness() or refresh() already meets the
    // new value.
    _brightness = now;
    emit brightnessChanged(now);
}

bool ZSystemBrightness::eventFilter(QObject *watched, QEvent *event)
{
    // The platform announces a new theme to its windows; palette changes arrive at the application.
    if (event->type() == QEvent::ThemeChange
        || (event->type() == QEvent::ApplicationPaletteChange && watched == QCoreApplication::instance()))
        refresh();
    return QObject::eventFilter(watched, event);
}

#include "moc_system_brightness.cpp"
