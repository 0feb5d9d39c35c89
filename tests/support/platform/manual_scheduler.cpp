/*
 * Keeps waiting callbacks in an unsorted list and searches it for the earliest one each time. An
 * entry whose shared slot is no longer active is left out of the counts and dropped before the
 * next pick.
 */
#include "support/platform/manual_scheduler.h"

#include <algorithm>

ZScheduledTask ZManualScheduler::schedule(std::chrono::milliseconds delay, std::function<void()> callback)
{
    auto slot = std::make_shared<ZScheduledTask::Slot>();
    _history.push_back(delay);
    _entries.push_back(Entry{_now + delay, delay, _sequence++, slot, std::move(callback)});
    return ZScheduledTask(std::move(slot));
}

void ZManualScheduler::prune()
{
    std::erase_if(_entries, [](const Entry &e) { return !e.slot->active; });
}

// Does not look at the active flag, so prune() must run first; -1 means the list is empty.
int ZManualScheduler::nextDueIndex() const
{
    int best = -1;
    for (int i = 0; i < int(_entries.size()); ++i) {
        const Entry &e = _entries[size_t(i)];
        if (best < 0 || e.due < _entries[size_t(best)].due
            || (e.due == _entries[size_t(best)].due && e.sequence < _entries[size_t(best)].sequence))
            best = i;
    }
    return best;
}

void ZManualScheduler::runEntry(int index)
{
    // Taken out of the list before it is called, because the callback may schedule more and so
    // reallocate the vector.
    Entry entry = std::move(_entries[size_t(index)]);
    _entries.erase(_entries.begin() + index);
    _now = std::max(_now, entry.due);
    entry.slot->active = false;
    entry.callback();
}

void ZManualScheduler::advance(std::chrono::milliseconds by)
{
    const auto target = _now + by;
    // Picks anew after each run, so callbacks scheduled on the way are included. From 0,
    // advance(100) runs a callback that reschedules itself every 40 ms at 40 and 80; the one due
    // at 120 waits, and the clock ends at 100.
    for (;;) {
        prune();
        const int index = nextDueIndex();
        if (index < 0 || _entries[size_t(index)].due > target)
            break;
        runEntry(index);
    }
    _now = target;
}

bool ZManualScheduler::runNext()
{
    prune();
    const int index = nextDueIndex();
    if (index < 0)
        return false;
    runEntry(index);
    return true;
}

std::vector<std::chrono::milliseconds> ZManualScheduler::pendingDelays() const
{
    std::vector<const Entry *> active;
    for (const Entry &e : _entries)
        if (e.slot->active)
            active.push_back(&e);
    std::sort(active.begin(), active.end(), [](const Entry *a, const Entry *b) {
        return a->due != b->due ? a->due < b->due : a->sequence < b->sequence;
    });
    std::vector<std::chrono::milliseconds> delays;
    for (const Entry *e : active)
        delays.push_back(e->delay);
    return delays;
}

int ZManualScheduler::pendingCount() const
{
    return int(std::count_if(_entries.begin(), _entries.end(), [](const Entry &e) { return e.slot->active; }));
}
