/*
 * Turns a retry number and a failure into a delay, or into none to give up, by calling the stored
 * rule.
 */
#include "platform/state/retry.h"

#include <algorithm>

ZRetry::ZRetry(Rule rule) : _rule(std::move(rule)) {}

ZRetry ZRetry::standard()
{
    return ZRetry([](int retryNumber, const std::exception_ptr &) -> std::optional<std::chrono::milliseconds> {
        constexpr int maxRetries = 10;
        constexpr std::chrono::milliseconds first{200};
        constexpr std::chrono::milliseconds cap{6400};
        // Retry 1 shifts by 0 and waits 200 ms, retry 4 shifts by 3 and waits 1600 ms, retry 11
        // gets none.
        if (retryNumber < 1 || retryNumber > maxRetries)
            return std::nullopt;
        // 200 << 5 already passes the cap; shifting no further keeps the value small.
        return std::min(first * (1 << std::min(retryNumber - 1, 6)), cap);
    });
}

ZRetry ZRetry::none() { return ZRetry(nullptr); }

ZRetry ZRetry::custom(Rule rule) { return ZRetry(std::move(rule)); }

std::optional<std::chrono::milliseconds> ZRetry::delayFor(int retryNumber, const std::exception_ptr &error) const
{
    // none() stores an empty function, and calling that would throw.
    if (!_rule)
        return std::nullopt;
    return _rule(retryNumber, error);
}
