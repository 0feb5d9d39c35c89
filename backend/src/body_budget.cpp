#include "body_budget.h"

#include <malloc.h>

#include <algorithm>

namespace backend {

BodyBudget::Claim::Claim(Claim &&other) noexcept : _budget(other._budget), _bytes(other._bytes)
{
    other._budget = nullptr;
}

BodyBudget::Claim::~Claim()
{
    if (_budget) {
        _budget->release(_bytes);
    }
}

std::optional<BodyBudget::Claim> BodyBudget::claim(std::size_t bodyBytes)
{
    if (bodyBytes <= _limits.freeBytes) {
        return Claim::none();
    }
    const std::size_t bytes = std::min(bodyBytes, _limits.capacity);
    std::unique_lock lock(_mutex);
    const auto fits = [&] { return _stopping || _claimed + bytes <= _limits.capacity; };
    if (!fits()) {
        if (_waiting >= _limits.waitingRoom) {
            return std::nullopt;
        }
        ++_waiting;
        const bool roomCame = _room.wait_for(lock, _limits.wait, fits);
        --_waiting;
        if (!roomCame) {
            return std::nullopt;
        }
    }
    if (_stopping) {
        return std::nullopt;
    }
    _claimed += bytes;
    return Claim(this, bytes);
}

void BodyBudget::stop()
{
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _room.notify_all();
}

void BodyBudget::release(std::size_t bytes)
{
    bool last = false;
    {
        std::lock_guard lock(_mutex);
        _claimed -= bytes;
        last = _claimed == 0;
    }
    _room.notify_all();
    // The values read from large bodies were freed in the heaps of the threads that read them, where they would
    // stay as the most those threads ever held; with no large body left, that memory goes back to the system.
    if (last) {
        ::malloc_trim(0);
    }
}

} // namespace backend
