#pragma once

#include "platform/async/scheduler.h"

// ZScheduler on single-shot QTimers of the current thread's event loop.
class ZQtScheduler final : public ZScheduler {
public:
    ZScheduledTask schedule(std::chrono::milliseconds delay, std::function<void()> callback) override;
};
