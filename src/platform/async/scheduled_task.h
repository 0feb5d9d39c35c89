#pragma once

#include <functional>
#include <memory>

// Handle of one callback waiting in a ZScheduler. Move-only; cancels the callback when destroyed, so an owner
// that holds the handle never gets called back after it is gone.
class ZScheduledTask {
public:
    struct Slot {
        bool active = true;
        std::function<void()> cancel;
    };

    ZScheduledTask() = default;
    explicit ZScheduledTask(std::shared_ptr<Slot> slot) : _slot(std::move(slot)) {}
    ZScheduledTask(ZScheduledTask &&other) noexcept = default;
    ZScheduledTask &operator=(ZScheduledTask &&other) noexcept;
    ZScheduledTask(const ZScheduledTask &) = delete;
    ZScheduledTask &operator=(const ZScheduledTask &) = delete;
    ~ZScheduledTask();

    void cancel();

private:
    std::shared_ptr<Slot> _slot;
};
