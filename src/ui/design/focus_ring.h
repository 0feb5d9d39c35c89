#pragma once

#include <QObject>
#include <QPointer>

class QApplication;
class QWidget;

// The keyboard focus made visible, for every control of every window: when Tab or Backtab moves the focus to a
// button, link, chip, tile, entry, switch or slider, a ring in the theme's primary colour (with a line of the page
// colour inside it, so that it shows on a filled button too) is drawn along the control's edge until the focus
// leaves it. A click, or any other way of moving the focus, shows no ring, nor does a focus that Qt hands on after
// a click took the focused control away. Text fields show their focus through
// their own border and get none. Scroll areas around page content are taken out of the Tab order (they take the
// focus on a click), so that Tab goes from control to control.
class ZFocusRing : public QObject {
    Q_OBJECT
public:
    // Watches the application's focus changes from now on; a second call changes nothing.
    static void install(QApplication &app);
    // The control that shows the ring now, if any.
    static QWidget *ringed();

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit ZFocusRing(QObject *parent) : QObject(parent) {}
    static ZFocusRing *&instance();
    void ring(QWidget *widget);
    void clear();

    QPointer<QWidget> _target;
    QPointer<QWidget> _frame;
    // Whether the owner's last input was a click or touch rather than a key.
    bool _pointing = false;
};
