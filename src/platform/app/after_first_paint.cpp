/*
 * Queues steps until a widget's paint event or the timer calls release(), then runs them one per
 * event-loop turn. The first defer() installs a filter on the whole application and starts the
 * timer; release() ends both. From then on scheduleNext() and runNext() call for each other until
 * the queue is empty.
 */
#include "platform/app/after_first_paint.h"

#include "platform/async/unhandled_error.h"

#include <QCoreApplication>
#include <QEvent>

ZAfterFirstPaint::ZAfterFirstPaint(std::chrono::milliseconds latest, QObject *parent) : QObject(parent)
{
    _bound.setSingleShot(true);
    _bound.setInterval(latest);
    connect(&_bound, &QTimer::timeout, this, &ZAfterFirstPaint::release);
}

ZAfterFirstPaint::~ZAfterFirstPaint()
{
    // The application object may already be gone by now.
    if (_watching && QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
}

ZAfterFirstPaint &ZAfterFirstPaint::instance()
{
    // Lives until the process ends, with the application it watches.
    static auto *queue = new ZAfterFirstPaint();
    return *queue;
}

void ZAfterFirstPaint::defer(QString label, std::function<void()> step)
{
    _steps.push_back({std::move(label), std::move(step)});
    if (_released) {
        scheduleNext();
        return;
    }
    // Only the first step starts the timer, so later ones do not prolong the wait.
    if (!_watching) {
        _watching = true;
        QCoreApplication::instance()->installEventFilter(this);
        _bound.start();
    }
}

QStringList ZAfterFirstPaint::pending() const
{
    QStringList labels;
    for (const Step &step : _steps)
        labels << step.label;
    return labels;
}

bool ZAfterFirstPaint::eventFilter(QObject *watched, QEvent *event)
{
    // The steps start once the paint pass that this event belongs to has ended (the toolkit paints and flushes
    // all that is dirty in one go, before the next turn).
    if (event->type() == QEvent::Paint && watched->isWidgetType())
        release();
    return false;
}

void ZAfterFirstPaint::release()
{
    if (_released)
        return;
    _released = true;
    _bound.stop();
    if (_watching) {
        QCoreApplication::instance()->removeEventFilter(this);
        _watching = false;
    }
    scheduleNext();
}

void ZAfterFirstPaint::scheduleNext()
{
    // At most one turn is outstanding: three steps put off together still run on three turns.
    if (_scheduled || _steps.empty())
        return;
    _scheduled = true;
    QTimer::singleShot(0, this, &ZAfterFirstPaint::runNext);
}

void ZAfterFirstPaint::runNext()
{
    // Cleared before the step runs, so a defer() inside it can schedule the next turn; the call at
    // the end then changes nothing.
    _scheduled = false;
    if (_steps.empty())
        return;
    Step step = std::move(_steps.front());
    _steps.pop_front();
    try {
        step.run();
    } catch (...) {
        reportUnhandledError(std::current_exception(), QStringLiteral("after first paint: ") + step.label);
    }
    emit ran(step.label);
    scheduleNext();
}

#include "moc_after_first_paint.cpp"
