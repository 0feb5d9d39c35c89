#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <optional>

namespace backend {

// Bounds the bytes of request bodies that are being handled at once. A body is read into values (a JSON document,
// the rows made from it) that take many times its size, so a few large bodies at once would take the memory of
// many: a body larger than `freeBytes` claims its size from the budget for as long as its request is handled, and a
// request that finds too little room waits for it in a bounded waiting room, for a bounded time. When the last
// claim ends, the memory its requests freed is given back to the system.
class BodyBudget {
public:
    struct Limits {
        std::size_t freeBytes = 64 * 1024; // bodies up to this size claim nothing
        std::size_t capacity = 16 * 1024 * 1024; // a larger body claims this much: it is handled alone
        std::size_t waitingRoom = 8; // requests that may wait for room at once; one more is refused at once
        std::chrono::milliseconds wait{5000}; // how long a request waits for room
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

    BodyBudget() : BodyBudget(Limits{}) {}
    explicit BodyBudget(Limits limits) : _limits(limits) {}
    BodyBudget(const BodyBudget &) = delete;
    BodyBudget &operator=(const BodyBudget &) = delete;

    // Room for a body of `bodyBytes`; none when the waiting room is full, no room came within the wait, or the
    // budget stops.
    std::optional<Claim> claim(std::size_t bodyBytes);
    // Lets every waiting request go without a claim, now and later.
    void stop();

private:
    void release(std::size_t bytes);

    const Limits _limits;
    std::mutex _mutex;
    std::condition_variable _room;
    std::size_t _claimed = 0;
    std::size_t _waiting = 0;
    bool _stopping = false;
};

} // namespace backend
