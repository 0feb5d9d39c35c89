#pragma once

#include <chrono>
#include <exception>
#include <functional>
#include <optional>

// When an asynchronous provider's failed build is built again. The container asks the rule after each failed
// build with the number of the retry it would be (1 for the first) and the failure; no delay means "give up
// and show the error". Failures of watched providers and programming errors are never retried, whatever the
// rule says.
class ZRetry {
public:
    using Rule = std::function<std::optional<std::chrono::milliseconds>(int retryNumber, std::exception_ptr error)>;

    // At most 10 retries, waiting 200 ms before the first and doubling up to 6.4 s (200, 400, 800, 1600, 3200,
    // then 6400 for the remaining five).
    static ZRetry standard();
    static ZRetry none();
    static ZRetry custom(Rule rule);

    std::optional<std::chrono::milliseconds> delayFor(int retryNumber, const std::exception_ptr &error) const;

private:
    explicit ZRetry(Rule rule);
    Rule _rule;
};
