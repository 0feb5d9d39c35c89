#pragma once

#include "platform/async/scheduled_task.h"

#include <chrono>
#include <functional>
#include <memory>

// Source of delayed callbacks. Everything in this program that waits for time (retries, time-outs) goes
// through one, so tests can replace real timers with ZManualScheduler and run in milliseconds.
class ZScheduler {
public:
    virtual ~ZScheduler();
    // Runs `callback` once on the event loop after `delay`, unless the returned handle is cancelled or
    // destroyed first.
    virtual ZScheduledTask schedule(std::chrono::milliseconds delay, std::function<void()> callback) = 0;
};

// The process-wide scheduler on real QTimers.
std::shared_ptr<ZScheduler> zDefaultScheduler();
