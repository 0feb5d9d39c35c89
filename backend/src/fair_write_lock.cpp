/*
 * Hands out numbered tickets: lock() takes the next number and sleeps until _serving reaches it,
 * and the outermost unlock() advances _serving by one.
 */
#include "fair_write_lock.h"

namespace backend {

void FairWriteLock::lock()
{
    std::unique_lock lock(_mutex);
    if (_depth > 0 && _owner == std::this_thread::get_id()) {
        ++_depth;
        return;
    }
    const std::uint64_t ticket = _nextTicket++;
    _turn.wait(lock, [&] { return _serving == ticket; });
    _owner = std::this_thread::get_id();
    _depth = 1;
}

void FairWriteLock::unlock()
{
    {
        std::lock_guard lock(_mutex);
        if (--_depth > 0) {
            return;
        }
        _owner = std::thread::id();
        ++_serving;
    }
    // Wakes every waiter, since notify_one() could pick a thread whose ticket is not next.
    _turn.notify_all();
}

int FairWriteLock::waiting() const
{
    std::lock_guard lock(_mutex);
    const std::uint64_t asked = _nextTicket - _serving;
    return static_cast<int>(_depth > 0 ? asked - 1 : asked);
}

} // namespace backend
