/*
 * Cancelling, explicit or by destruction or assignment, goes through cancel().
 */
#include "platform/async/scheduled_task.h"

ZScheduledTask &ZScheduledTask::operator=(ZScheduledTask &&other) noexcept
{
    if (this != &other) {
        cancel();
        _slot = std::move(other._slot);
    }
    return *this;
}

ZScheduledTask::~ZScheduledTask() { cancel(); }

void ZScheduledTask::cancel()
{
    if (!_slot)
        return;
    // The slot is moved out first, so a repeated or nested cancel() finds none.
    auto slot = std::move(_slot);
    if (!slot->active)
        return;
    slot->active = false;
    if (slot->cancel)
        slot->cancel();
}
