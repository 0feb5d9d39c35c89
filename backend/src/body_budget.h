#pragma once

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>

namespace backend {

// Bounds the bytes of request bodies that are read and handled at once. A body is read into values (a JSON document,
// the rows made from it) that take many times its size, so a few large bodies at once would take the memory of
// many: a body larger than `freeBytes` claims its size from the budget before its bytes are read, for as long as its
// request is handled, and a request that finds too little room waits for it in a bounded waiting room, in the order
// they came, without a thread (its connection reads nothing meanwhile). When the last claim ends, the memory its
// requests freed is given back to the system. Used from any thread.
class BodyBudget {
public:
    struct Limits {
        std::size_t freeBytes = 64 * 1024; // bodies up to this size claim nothing
        std::size_t capacity = 16 * 1024 * 1024; // a larger body claims this much: it is handled alone
        std::size_t waitingRoom = 8; // requests that may wait for room at once; one more is refused at once
        // How long a request waits for room (its client meanwhile cannot send its body: shorter than the time a
        // client waits to send).
        std::chrono::milliseconds wait{2000};
    };

    // A claim on the budget, given back when destroyed.
    class Claim {
    public:
        // A claim on nothing, for a request that needs none.
        static Claim none() { return Claim(nullptr, 0); }
        Claim(Claim &&other) noexcept;
        Claim &operator=(Claim &&) = delete;
        Claim(const Claim &) = delete;
        ~Claim();

    private:
        friend class BodyBudget;
        Claim(BodyBudget *budget, std::size_t bytes) : _budget(budget), _bytes(bytes) {}

        BodyBudget *_budget;
        std::size_t _bytes;
    };

    // Runs with the room a waiting request was given, on the thread that gave it back, outside the budget's lock.
    using Granted = std::function<void(Claim)>;

    BodyBudget() : BodyBudget(Limits{}) {}
    explicit BodyBudget(Limits limits) : _limits(limits) {}
    BodyBudget(const BodyBudget &) = delete;
    BodyBudget &operator=(const BodyBudget &) = delete;

    const Limits &limits() const { return _limits; }
    // Room for a body of `bodyBytes` now, or none.
    std::optional<Claim> tryClaim(std::size_t bodyBytes);
    // Waits for room for a body of `bodyBytes`: `granted` runs once it is there, unless the wait is cancelled first.
    // Gives the wait's number, or 0 (and `granted` never runs) when the waiting room is full or the budget stops.
    std::uint64_t await(std::size_t bodyBytes, Granted granted);
    // Ends a wait without room; false when its room came already (its `granted` runs or ran).
    bool cancel(std::uint64_t wait);
    // Ends every wait, now and later.
    void stop();

private:
    struct Waiter {
        std::uint64_t id;
        std::size_t bytes;
        Granted granted;
    };

    std::size_t claimedBytes(std::size_t bodyBytes) const { return std::min(bodyBytes, _limits.capacity); }
    void release(std::size_t bytes);

    const Limits _limits;
    std::mutex _mutex;
    std::size_t _claimed = 0;
    std::deque<Waiter> _waiters; // the first to come first
    std::uint64_t _nextWait = 1;
    bool _stopping = false;
};

} // namespace backend
