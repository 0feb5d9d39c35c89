/*
 * Each callback gets its own timer and a slot that the returned handle owns; the two meet only
 * through that slot.
 */
#include "platform/async/qt_scheduler.h"

#include "platform/async/unhandled_error.h"

#include <QPointer>
#include <QTimer>

ZScheduledTask ZQtScheduler::schedule(std::chrono::milliseconds delay, std::function<void()> callback)
{
    auto slot = std::make_shared<ZScheduledTask::Slot>();
    auto *timer = new QTimer();
    timer->setSingleShot(true);
    QPointer<QTimer> guard(timer);
    slot->cancel = [guard] {
        if (guard)
            guard->deleteLater();
    };
    // Weak, so that the timer does not keep the slot alive once its handle has gone.
    std::weak_ptr<ZScheduledTask::Slot> weakSlot = slot;
    QObject::connect(timer, &QTimer::timeout, timer, [timer, weakSlot, callback = std::move(callback)] {
        timer->deleteLater();
        auto slot = weakSlot.lock();
        if (!slot || !slot->active)
            return;
        // Cleared before the call, so a callback that destroys or cancels its own handle finds
        // nothing left to cancel.
        slot->active = false;
        slot->cancel = nullptr;
        try {
            callback();
        } catch (...) {
            reportUnhandledError(std::current_exception(), QStringLiteral("scheduled callback"));
        }
    });
    timer->start(delay);
    return ZScheduledTask(std::move(slot));
}
