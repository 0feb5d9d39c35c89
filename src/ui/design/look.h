#pragma once

#include <QtGlobal>

#include <functional>

class QEvent;
class QWidget;

// How a theme switch (light <-> dark) and a language switch reach every widget that is open: as change events.
// ZDesign::apply ends a theme switch with a StyleChange to every widget (after the palette and the style sheet
// of the new theme are in place); ZLocaleState::setLocale sends a LanguageChange to every window, whose
// children all receive it, whether or not Qt has a translation of its own for the new language.
//
// What a widget shows that depends on the theme or the language (an icon tinted with a named colour, a colour
// painted by hand, a style sheet with a colour in it, a text from a catalogue) is made in ONE function that runs
// when the widget is built and again on every such event, so that an open page looks exactly as if it had been
// built after the switch, and keeps its state (scroll positions, typed text, selections):
//   - a widget class of its own calls that function from changeEvent when ZLook::isSwitch(event);
//   - any other widget (a part of a page built in place) is bound with ZLook::bind(widget, apply).
class ZLook {
public:
    // True for the events a theme or a language switch delivers: PaletteChange, StyleChange, LanguageChange.
    static bool isSwitch(const QEvent *event);

    // Runs `apply` now and again after every theme or language switch, for as long as `widget` lives. `apply`
    // may restyle, retint or retext `widget` and its children; the events that this causes on `widget` itself
    // do not run it again.
    static void bind(QWidget *widget, std::function<void()> apply);
};
