#include "support/teardown_gate.h"

#include <coroutine>
#include <utility>
#include <vector>

namespace test_support {

namespace {

std::vector<std::coroutine_handle<>> &waiters()
{
    static std::vector<std::coroutine_handle<>> handles;
    return handles;
}

struct TeardownAwaiter {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle) { waiters().push_back(handle); }
    void await_resume() const noexcept {}
};

} // namespace

QCoro::Task<void> untilTeardown() { co_await TeardownAwaiter{}; }

void releaseTeardownWaiters()
{
    // A resumed wait may start another one; that one waits for the next teardown.
    for (std::coroutine_handle<> handle : std::exchange(waiters(), {}))
        handle.resume();
}

} // namespace test_support
