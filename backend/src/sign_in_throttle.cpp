/*
 * Keeps, for each address and each client, the times of the sign-ins that count against it, oldest
 * first. admit() drops what has left the window and then either records the attempt under both
 * keys or says how long to wait; forgive() takes one recorded attempt back out of both. One mutex
 * covers both maps, so that the check and the recording are a single step.
 */
#include "sign_in_throttle.h"

#include "time_util.h"

#include <algorithm>

namespace backend {

namespace {

// Past this many keys, a check first drops the keys whose counts have all left the window.
constexpr std::size_t kKeysBeforeSweep = 4096;

} // namespace

// The caller holds _mutex. The sweep comes before the lookup, since it could erase the entry just
// returned; the reference itself survives later insertions into the map.
std::deque<std::int64_t> &SignInThrottle::current(Counts &counts, const std::string &key, std::int64_t since)
{
    if (counts.size() > kKeysBeforeSweep) {
        std::erase_if(counts,
                      [since](const auto &entry) { return entry.second.empty() || entry.second.back() < since; });
    }
    std::deque<std::int64_t> &times = counts[key];
    while (!times.empty() && times.front() < since) {
        times.pop_front();
    }
    return times;
}

SignInThrottle::Decision SignInThrottle::admit(const std::string &address, const std::string &client,
                                               std::int64_t nowMicros, const Limits &limits)
{
    std::lock_guard lock(_mutex);
    const std::int64_t since = nowMicros - limits.windowMicros;
    std::deque<std::int64_t> &byAddress = current(_byAddress, address, since);
    std::deque<std::int64_t> &byClient = current(_byClient, client, since);
    std::int64_t freeAt = 0;
    for (const auto &[times, wanted] :
         {std::pair{&byAddress, limits.perAddress}, std::pair{&byClient, limits.perClient}}) {
        // A limit of zero or less is treated as 1, which also keeps the index below within the
        // queue.
        const auto limit = static_cast<std::size_t>(std::max<std::int64_t>(wanted, 1));
        if (times->size() >= limit) {
            // A place frees up when the count `limit` places before the end leaves the window.
            freeAt = std::max(freeAt, (*times)[times->size() - limit] + limits.windowMicros);
        }
    }
    Decision decision;
    // The later of the two free times counts. A refused attempt is not recorded, so retrying does
    // not lengthen the wait.
    if (freeAt > 0) {
        // Rounded up, so that 1.2 seconds become 2. The minimum of 1 covers a time exactly on the
        // window's edge, which still counts.
        decision.retryAfterSeconds =
            std::max<std::int64_t>(1, (freeAt - nowMicros + kMicrosPerSecond - 1) / kMicrosPerSecond);
        return decision;
    }
    byAddress.push_back(nowMicros);
    byClient.push_back(nowMicros);
    decision.admitted = Admission{address, client, nowMicros};
    return decision;
}

void SignInThrottle::forgiveIn(Counts &counts, const std::string &key, std::int64_t at)
{
    const auto found = counts.find(key);
    if (found == counts.end()) {
        return;
    }
    std::deque<std::int64_t> &times = found->second;
    // Removes one entry even if several share the same microsecond; the key may be gone already
    // after a sweep or clear().
    const auto it = std::find(times.rbegin(), times.rend(), at);
    if (it != times.rend()) {
        times.erase(std::next(it).base());
    }
}

void SignInThrottle::forgive(const Admission &admission)
{
    std::lock_guard lock(_mutex);
    forgiveIn(_byAddress, admission.address, admission.at);
    forgiveIn(_byClient, admission.client, admission.at);
}

void SignInThrottle::clear()
{
    std::lock_guard lock(_mutex);
    _byAddress.clear();
    _byClient.clear();
}

} // namespace backend
