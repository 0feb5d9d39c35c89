/*
 * Turns mouse and key events into a single clicked signal. A mouse click needs a press and a
 * release that agree, linked by _pressed; a key emits at once on its press.
 */
#include "features/settings/ui/widgets/settings_tap_surface.h"

#include "ui/widgets/dialog.h"

#include <QKeyEvent>
#include <QMouseEvent>

SettingsTapSurface::SettingsTapSurface(QWidget *parent) : QFrame(parent)
{
    setAttribute(Qt::WA_StyledBackground);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
}

void SettingsTapSurface::mousePressEvent(QMouseEvent *event)
{
    // Pressing another button while the left one is held clears the flag, so that click is
    // dropped.
    _pressed = event->button() == Qt::LeftButton;
    QFrame::mousePressEvent(event);
}

void SettingsTapSurface::mouseReleaseEvent(QMouseEvent *event)
{
    const bool click = _pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    _pressed = false;
    QFrame::mouseReleaseEvent(event);
    // Emitted last, with _pressed already reset, so a slot may press on freely or open a dialog.
    if (click && isEnabled())
        Q_EMIT clicked();
}

void SettingsTapSurface::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    // In a dialog the row is one of its fields: Enter there is the dialog's (its default button), Space the row's.
    if (enter && ZDialog::defaultButton(this)) {
        QFrame::keyPressEvent(event);
        return;
    }
    // Returning without the base call leaves the event accepted, so the parent does not handle the
    // same key.
    if (isEnabled() && (key == Qt::Key_Space || enter)) {
        Q_EMIT clicked();
        return;
    }
    QFrame::keyPressEvent(event);
}

#include "moc_settings_tap_surface.cpp"
