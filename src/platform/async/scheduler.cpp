/*
 * The shared scheduler is built at the first call, and callers share its ownership.
 */
#include "platform/async/scheduler.h"

#include "platform/async/qt_scheduler.h"

ZScheduler::~ZScheduler() = default;

std::shared_ptr<ZScheduler> zDefaultScheduler()
{
    static const std::shared_ptr<ZScheduler> scheduler = std::make_shared<ZQtScheduler>();
    return scheduler;
}
