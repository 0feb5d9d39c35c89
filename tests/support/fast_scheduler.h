#pragma once

#include "platform/async/qt_scheduler.h"

#include <memory>

namespace test_support {

// Real timers that run `factor` times sooner: the container's automatic retries (200 ms doubling to 6.4 s, ten
// of them) pass in a fraction of a second, in the same order and number.
//
//     AppContainer::Options options{.scheduler = std::make_shared<FastScheduler>()};
class FastScheduler final : public ZScheduler {
public:
    explicit FastScheduler(int factor = 100) : _factor(factor) {}

    ZScheduledTask schedule(std::chrono::milliseconds delay, std::function<void()> callback) override
    {
        return _timers.schedule(delay / _factor, std::move(callback));
    }

private:
    ZQtScheduler _timers;
    int _factor;
};

} // namespace test_support
