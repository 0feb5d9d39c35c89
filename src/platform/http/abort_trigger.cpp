/*
 * Latches the first trigger() call and emits triggered() for it alone.
 */
#include "platform/http/abort_trigger.h"

void ZAbortTrigger::trigger()
{
    if (_triggered)
        return;
    // Set before emitting, so a slot that calls trigger() again returns at once.
    _triggered = true;
    Q_EMIT triggered();
}

#include "moc_abort_trigger.cpp"
