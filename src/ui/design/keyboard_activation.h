#pragma once

#include <QObject>
#include <QPointer>

class QApplication;
class QWidget;

// Enter acts as Space on every control that acts on Space: a focused button, chip, tile, switch, check box, radio
// button or drop-down list is pressed (or toggled, or opened) by Enter or the keypad's Enter as it is by Space, press
// and release alike, without Control, Shift, Alt or Meta. A control that takes Enter itself keeps it (a dialog's
// default and auto-default buttons, the design's own buttons, cards that open on Enter), and so does every control
// that does not act on Space (text fields, lists): Enter then goes on to the form or dialog as before.
class ZKeyboardActivation : public QObject {
    Q_OBJECT
public:
    // Watches the application's keys from now on; a second call changes nothing.
    static void install(QApplication &app);

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit ZKeyboardActivation(QObject *parent) : QObject(parent) {}
    static ZKeyboardActivation *&instance();

    // The control an Enter press went to as Space: its release goes there as well.
    QPointer<QWidget> _pressed;
};
