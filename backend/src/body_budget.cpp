#include "body_budget.h"

#include <malloc.h>

#include <algorithm>
#include <vector>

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

std::optional<BodyBudget::Claim> BodyBudget::tryClaim(std::size_t bodyBytes)
{
    if (bodyBytes <= _limits.freeBytes) {
        return Claim::none();
    }
    const std::size_t bytes = claimedBytes(bodyBytes);
    std::lock_guard lock(_mutex);
    // Those that wait came first.
    if (_stopping || !_waiters.empty() || _claimed + bytes > _limits.capacity) {
        return std::nullopt;
    }
    _claimed += bytes;
    return Claim(this, bytes);
}

std::uint64_t BodyBudget::await(std::size_t bodyBytes, Granted granted)
{
    std::lock_guard lock(_mutex);
    if (_stopping || _waiters.size() >= _limits.waitingRoom) {
        return 0;
    }
    const std::uint64_t id = _nextWait++;
    _waiters.push_back(Waiter{id, claimedBytes(bodyBytes), std::move(granted)});
    return id;
}

bool BodyBudget::cancel(std::uint64_t wait)
{
    Granted dropped; // destroyed outside the lock
    std::lock_guard lock(_mutex);
    const auto found =
        std::find_if(_waiters.begin(), _waiters.end(), [wait](const Waiter &waiter) { return waiter.id == wait; });
    if (found == _waiters.end()) {
        return false;
    }
    dropped = std::move(found->granted);
    _waiters.erase(found);
    return true;
}

void BodyBudget::stop()
{
    std::deque<Waiter> dropped;
    std::lock_guard lock(_mutex);
    _stopping = true;
    dropped.swap(_waiters);
}

void BodyBudget::release(std::size_t bytes)
{
    std::vector<Waiter> granted;
    bool last = false;
    {
        std::lock_guard lock(_mutex);
        _claimed -= bytes;
        while (!_waiters.empty() && _claimed + _waiters.front().bytes <= _limits.capacity) {
            _claimed += _waiters.front().bytes;
            granted.push_back(std::move(_waiters.front()));
            _waiters.pop_front();
        }
        last = _claimed == 0;
    }
    for (Waiter &waiter : granted) {
        waiter.granted(Claim(this, waiter.bytes));
    }
    // The values read from large bodies were freed in the heaps of the threads that read them, where they would
    // stay as the most those threads ever held; with no large body left, that memory goes back to the system.
    if (last) {
        ::malloc_trim(0);
    }
}

} // namespace backend
