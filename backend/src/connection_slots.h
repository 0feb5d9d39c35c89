#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <mutex>
#include <unordered_map>

namespace backend {

// The bounded set of connections a server holds, in the order they last completed a request (or were accepted). When
// every slot is taken, a new connection takes the slot of the one that has waited longest: a client that sends its
// request slowly, or holds a connection idle, loses it to one that comes later. A connection whose request is being
// served keeps its slot. Used from any thread.
class ConnectionSlots {
public:
    // Ends a connection that lost its slot; called once, outside the lock, on the thread that takes the slot.
    using Evict = std::function<void()>;

    explicit ConnectionSlots(std::size_t capacity);

    // A slot for a new connection (its id, never 0); 0 when every slot is taken by a connection being served.
    std::uint64_t take(Evict evict);
    // A request of the connection is being served: it keeps its slot until it waits again.
    void serving(std::uint64_t id);
    // The connection completed a request and waits for its next one from now on.
    void waiting(std::uint64_t id);
    // The connection closed; an id that holds no slot (any more) is ignored.
    void release(std::uint64_t id);
    std::size_t size() const;

private:
    struct Slot {
        std::uint64_t id;
        bool serving;
        Evict evict;
    };

    const std::size_t _capacity;
    mutable std::mutex _mutex;
    std::list<Slot> _slots; // the one that waited longest first
    std::unordered_map<std::uint64_t, std::list<Slot>::iterator> _byId;
    std::uint64_t _nextId = 1;
};

} // namespace backend
