#include "platform/app/after_paint.h"

#include "platform/async/unhandled_error.h"

#include <QEvent>
#include <QWidget>

void ZAfterPaint::run(QWidget *widget, QString label, std::function<void()> step, std::chrono::milliseconds latest)
{
    // Owned by the widget: it goes with it, and with it the step.
    new ZAfterPaint(widget, std::move(label), std::move(step), latest);
}

ZAfterPaint::ZAfterPaint(QWidget *widget, QString label, std::function<void()> step, std::chrono::milliseconds latest)
    : QObject(widget), _widget(widget), _label(std::move(label)), _step(std::move(step))
{
    _bound.setSingleShot(true);
    _bound.setInterval(latest);
    connect(&_bound, &QTimer::timeout, this, &ZAfterPaint::release);
    _bound.start();
    widget->installEventFilter(this);
}

bool ZAfterPaint::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == _widget && event->type() == QEvent::Paint)
        release();
    return false;
}

void ZAfterPaint::release()
{
    if (_released)
        return;
    _released = true;
    _bound.stop();
    _widget->removeEventFilter(this);
    QTimer::singleShot(0, this, &ZAfterPaint::runStep);
}

void ZAfterPaint::runStep()
{
    // Nothing of this object is touched once the step runs: the step may end the widget, and this object with it.
    const std::function<void()> step = std::move(_step);
    const QString label = _label;
    deleteLater();
    try {
        step();
    } catch (...) {
        reportUnhandledError(std::current_exception(), QStringLiteral("after paint: ") + label);
    }
}

#include "moc_after_paint.cpp"
