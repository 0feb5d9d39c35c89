#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QEvent;
class QWidget;

// How a theme switch (light <-> dark) and a language switch reach what is open. Both end in ZLook::switched():
// ZDesign::apply once the palette and the style sheet of the new theme are in place (after a StyleChange to every
// widget), ZLocaleState::setLocale once the new locale is current (before a LanguageChange to every window, whose
// children all receive it, whether or not Qt has a translation of its own for the new language).
//
// What a widget shows that depends on the theme or the language (an icon tinted with a named colour, a colour
// painted by hand, a style sheet with a colour in it, a text from a catalogue) is made in ONE function, bound with
// ZLook::bind(widget, apply) (ZLocaleState::bindTexts does the same for a widget): it runs when the widget is
// built and again after every switch of either kind, so that an open page looks exactly as if it had been built
// after the switch, and keeps its state (scroll positions, typed text, selections). A widget class may instead
// redo such things in changeEvent when ZLook::isSwitch(event), as long as that never sets the widget's own style
// sheet (which sends it a StyleChange again) and never deletes widgets (Qt may be walking a list of them).
class ZLook : public QObject {
    Q_OBJECT
public:
    static ZLook &instance();

    // True for the events a theme or a language switch delivers: PaletteChange, StyleChange, LanguageChange.
    static bool isSwitch(const QEvent *event);

    // Runs `apply` now and again after every theme or language switch, for as long as `widget` lives.
    static void bind(QWidget *widget, std::function<void()> apply);
    // Binds the widget's own style sheet, made by `sheet` from the widget; it is set only when it differs (setting
    // one polishes the widget again).
    static void bindStyleSheet(QWidget *widget, std::function<QString(const QWidget *)> sheet);

    // Called by the design system and the locale state when a switch is complete.
    static void notifySwitched();

Q_SIGNALS:
    void switched();

private:
    ZLook() = default;
};
