#include "platform/http/abort_trigger.h"

void ZAbortTrigger::trigger()
{
    if (_triggered)
        return;
    _triggered = true;
    Q_EMIT triggered();
}
