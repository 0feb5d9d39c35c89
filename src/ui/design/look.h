#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QEvent;
class QWidget;

// How a theme switch (light <-> dark) and a language switch reach what is open. Both end in ZLook::switched():
// ZDesign::apply once the palette and the style sheet of the new theme are in place (after a StyleChange to every
// widget), ZLocaleState::setLocale once the new locale is current and every window has had its LanguageChange (Qt's
// own widgets put their own texts back there, whether or not Qt has a translation of its own for the new language).
//
// What a widget shows that depends on the theme or the language (an icon tinted with a named colour, a colour
// painted by hand, a style sheet with a colour in it, a text from a catalogue) is made in ONE function, bound with
// ZLook::bind(widget, apply) (ZLocaleState::bindTexts does the same for a widget): it runs when the widget is
// built and again after every switch of either kind, so that an open page looks exactly as if it had been built
// after the switch, and keeps its state (scroll positions, typed text, selections). This is the only way a widget
// follows a switch: the PaletteChange, StyleChange and LanguageChange events of a switch come while it is still
// under way (before the new style sheet is in place, while Qt walks a list of widgets), and no widget outside the
// design system handles them (scripts/check-switches). A bound function may set the widget's own style sheet and
// delete widgets of its own.
class ZLook : public QObject {
    Q_OBJECT
public:
    static ZLook &instance();

    // True for the events after which a widget's font or the box its style sheet gives it may differ (FontChange,
    // StyleChange, its own style sheet's or one of a parent's): what is measured from them (a text cut to fit, a
    // height for a width) is measured again. Not a way to follow a switch: that is bind's.
    static bool changesMetrics(const QEvent *event);

    // Runs `apply` now and again after every theme or language switch, for as long as `widget` lives.
    static void bind(QWidget *widget, std::function<void()> apply);

    // Called by the design system when a theme switch is complete.
    static void notifySwitched();
    // Called by the locale state once the new locale is current: every window hears of the switch (a LanguageChange
    // that it hands on to all of its children, Qt's own ones first), then what is bound follows it.
    static void notifyLanguageSwitched();

Q_SIGNALS:
    void switched();

private:
    ZLook() = default;
};
