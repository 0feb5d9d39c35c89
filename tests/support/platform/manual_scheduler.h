#pragma once

#include "platform/async/scheduler.h"

#include <cstdint>
#include <vector>

// A scheduler whose time moves only when told to: for tests. Callbacks run synchronously inside advance() and
// runNext(), in due order (ties in scheduling order).
class ZManualScheduler final : public ZScheduler {
public:
    ZScheduledTask schedule(std::chrono::milliseconds delay, std::function<void()> callback) override;

    std::chrono::milliseconds now() const { return _now; }
    // Moves time forward by `by`, running every callback that falls due on the way.
    void advance(std::chrono::milliseconds by);
    // Moves time to the next due callback and runs it; returns false when none is waiting.
    bool runNext();
    // Delays of the callbacks still waiting, measured from when each was scheduled, in due order.
    std::vector<std::chrono::milliseconds> pendingDelays() const;
    int pendingCount() const;
    // Every delay ever passed to schedule(), in call order.
    const std::vector<std::chrono::milliseconds> &scheduledDelays() const { return _history; }

private:
    struct Entry {
        std::chrono::milliseconds due;
        std::chrono::milliseconds delay;
        std::uint64_t sequence;
        std::shared_ptr<ZScheduledTask::Slot> slot;
        std::function<void()> callback;
    };

    void prune();
    int nextDueIndex() const;
    void runEntry(int index);

    std::chrono::milliseconds _now{0};
    std::uint64_t _sequence = 0;
    std::vector<Entry> _entries;
    std::vector<std::chrono::milliseconds> _history;
};
