/*
 * Listens to the widget to learn which window it is in, and to that window to report its resizes;
 * until the widget's first relevant event no window is known.
 */
#include "ui/widgets/window_width_watcher.h"

#include <QEvent>
#include <QWidget>

ZWindowWidthWatcher::ZWindowWidthWatcher(QWidget *widget, std::function<void()> onWindowResized)
    : QObject(widget), _widget(widget), _onWindowResized(std::move(onWindowResized))
{
    widget->installEventFilter(this);
}

bool ZWindowWidthWatcher::isWide(const QWidget *widget) { return widget->window()->width() >= kWideFrom; }

bool ZWindowWidthWatcher::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == _widget) {
        switch (event->type()) {
        case QEvent::ParentChange:
        case QEvent::Show:
        case QEvent::Resize:
            followWindow();
            break;
        default:
            break;
        }
    } else if (watched == _window && event->type() == QEvent::Resize) {
        _onWindowResized();
    }
    // The events are only observed: the base class returns false, so they still reach their
    // receiver.
    return QObject::eventFilter(watched, event);
}

void ZWindowWidthWatcher::followWindow()
{
    QWidget *window = _widget->window();
    if (window == _window)
        return;
    // The filter on the widget itself must survive a move from being a window to being a child, or
    // later parent changes would go unnoticed.
    if (_window && _window != _widget)
        _window->removeEventFilter(this);
    _window = window;
    if (window != _widget)
        window->installEventFilter(this);
}

#include "moc_window_width_watcher.cpp"
