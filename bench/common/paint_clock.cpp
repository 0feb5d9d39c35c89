#include "common/paint_clock.h"

#include "common/served_console.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

namespace {

void sendPosted()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::sendPostedEvents();
}

} // namespace

PaintClock::PaintClock(QWidget *window) : _window(window) { window->installEventFilter(this); }

PaintClock::~PaintClock()
{
    if (_window)
        _window->removeEventFilter(this);
}

void PaintClock::arm(std::function<bool()> taken)
{
    // What is pending from before (the last change's late layouts and paints) is not this change's.
    for (int pass = 0; pass < 3; ++pass) {
        sendPosted();
        QCoreApplication::processEvents();
    }
    _taken = std::move(taken);
    _armed = true;
    _started = false;
    _paints = 0;
    _paintedAt.reset();
}

void PaintClock::start()
{
    if (!_armed || _started)
        return;
    _started = true;
    _clock.start();
}

std::optional<PaintClock::Reading> PaintClock::wait()
{
    std::optional<Reading> reading;
    const bool done = runUntil(
        [&] {
            if (!_started || !_taken())
                return false;
            _runPosted();
            reading = Reading{.ms = _paintedAt.value_or(double(_clock.nsecsElapsed()) / 1e6),
                              .painted = _paintedAt.has_value(),
                              .paints = _paints};
            return true;
        },
        std::chrono::seconds(60));
    _armed = false;
    _started = false;
    if (!done)
        return std::nullopt;
    return reading;
}

void PaintClock::_runPosted()
{
    // A pass whose events bring no paint ends it; a page that keeps asking is cut off after a few.
    for (int pass = 0; pass < 10; ++pass) {
        const int before = _paints;
        sendPosted();
        if (_paints == before)
            return;
    }
}

bool PaintClock::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != _window || event->type() != QEvent::UpdateRequest || !_started)
        return false;
    // The window paints what is dirty and flushes it inside this event: delivered here, its end is known.
    ++_painting;
    static_cast<QObject *>(_window.data())->event(event);
    --_painting;
    if (_painting == 0) {
        ++_paints;
        if (_taken())
            _paintedAt = double(_clock.nsecsElapsed()) / 1e6;
    }
    return true;
}
