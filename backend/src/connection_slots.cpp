/*
 * Connections live in a list ordered by waiting time, and a map finds them by id through list
 * iterators, which stay valid while other entries are erased or moved. New and newly waiting slots
 * go to the back, so eviction searches from the front. Callbacks run and are destroyed after the
 * mutex is released.
 */
#include "connection_slots.h"

#include <algorithm>

namespace backend {

// Zero is raised to 1, because with no capacity take() would find nothing to evict in an empty
// list and refuse each connection.
ConnectionSlots::ConnectionSlots(std::size_t capacity) : _capacity(std::max<std::size_t>(1, capacity)) {}

std::uint64_t ConnectionSlots::take(Evict evict)
{
    Evict evicted;
    std::uint64_t id = 0;
    {
        std::lock_guard lock(_mutex);
        if (_slots.size() >= _capacity) {
            // With capacity 2, slot 1 serving and slot 2 waiting, slot 2 is evicted and the
            // newcomer gets id 3.
            const auto longest =
                std::find_if(_slots.begin(), _slots.end(), [](const Slot &slot) { return !slot.serving; });
            if (longest == _slots.end()) {
                return 0;
            }
            evicted = std::move(longest->evict);
            _byId.erase(longest->id);
            _slots.erase(longest);
        }
        id = _nextId++;
        _slots.push_back(Slot{id, false, std::move(evict)});
        _byId[id] = std::prev(_slots.end());
    }
    if (evicted) {
        evicted();
    }
    return id;
}

void ConnectionSlots::serving(std::uint64_t id)
{
    std::lock_guard lock(_mutex);
    const auto found = _byId.find(id);
    if (found != _byId.end()) {
        found->second->serving = true;
    }
}

void ConnectionSlots::waiting(std::uint64_t id)
{
    std::lock_guard lock(_mutex);
    const auto found = _byId.find(id);
    if (found != _byId.end()) {
        found->second->serving = false;
        // Splicing relinks the node without copying it, so the iterator in _byId remains correct.
        _slots.splice(_slots.end(), _slots, found->second);
    }
}

void ConnectionSlots::release(std::uint64_t id)
{
    Evict dropped; // destroyed outside the lock
    std::lock_guard lock(_mutex);
    const auto found = _byId.find(id);
    if (found != _byId.end()) {
        dropped = std::move(found->second->evict);
        _slots.erase(found->second);
        _byId.erase(found);
    }
}

std::size_t ConnectionSlots::size() const
{
    std::lock_guard lock(_mutex);
    return _slots.size();
}

} // namespace backend
