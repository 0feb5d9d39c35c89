/*
 * Filters the events of the widget and, in window mode, those of its top-level window too. The
 * widget's own events tell when to look that window up again; the window's resizes run the
 * callback.
 */
#include "platform/layout/width_watcher.h"

#include <QEvent>
#include <QWidget>

ZWidthWatcher::ZWidthWatcher(QWidget *widget, std::function<void()> onResized, Measure measure)
    : QObject(widget), _widget(widget), _onResized(std::move(onResized)), _measure(measure)
{
    widget->installEventFilter(this);
}

bool ZWidthWatcher::isWide(const QWidget *widget) { return isWideWidth(widget->window()->width()); }

bool ZWidthWatcher::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == _widget && _measure == Measure::widget) {
        if (event->type() == QEvent::Resize)
            _onResized();
    } else if (watched == _widget) {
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
        _onResized();
    }
    // The event is only observed: the base class's answer lets it go on to its receiver.
    return QObject::eventFilter(watched, event);
}

void ZWidthWatcher::followWindow()
{
    QWidget *window = _widget->window();
    if (window == _window)
        return;
    // When the widget was its own window, its filter has to stay, since it reports the next parent
    // change or show.
    if (_window && _window != _widget)
        _window->removeEventFilter(this);
    _window = window;
    if (window != _widget)
        window->installEventFilter(this);
}

#include "moc_width_watcher.cpp"
