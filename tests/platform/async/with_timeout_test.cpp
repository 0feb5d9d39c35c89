/*
 * Races a task against a deadline with withTimeout. A manual scheduler moves the time by exact
 * steps, so both sides of the deadline can be tested without waiting; the last case uses real
 * timers instead. The capture coroutine stores how the race ended in an Outcome the test can read
 * at any moment.
 */
#include "platform/async/completion.h"
#include "platform/async/with_timeout.h"
#include "platform/errors/timeout_exception.h"
#include "support/platform/manual_scheduler.h"

#include "support/run_task.h"

#include <gtest/gtest.h>

#include <memory>

using namespace std::chrono_literals;

namespace {

struct Outcome {
    bool done = false;
    int value = 0;
    std::exception_ptr error;
};

// Sets done last, after a value or an error is in place, so done means the outcome is complete.
// The shared pointer is kept in the coroutine's frame, which keeps the outcome alive as long as
// the coroutine may write to it.
QCoro::Task<void> capture(QCoro::Task<int> task, std::shared_ptr<Outcome> out)
{
    try {
        out->value = co_await std::move(task);
    } catch (...) {
        out->error = std::current_exception();
    }
    out->done = true;
}

} // namespace

TEST(WithTimeout, ResultBeforeTheDeadlineWinsAndCancelsTheTimer)
{
    auto scheduler = std::make_shared<ZManualScheduler>();
    ZCompletion<int> source;
    auto out = std::make_shared<Outcome>();
    auto driver = capture(withTimeout(source.wait(), 5s, "slow", scheduler), out);
    EXPECT_EQ(scheduler->pendingDelays(), (std::vector<std::chrono::milliseconds>{5s}));
    // One millisecond short of the 5 s deadline, so the task is still open.
    scheduler->advance(4999ms);
    EXPECT_FALSE(out->done);
    source.complete(42);
    ASSERT_TRUE(out->done);
    EXPECT_EQ(out->value, 42);
    EXPECT_FALSE(out->error);
    EXPECT_EQ(scheduler->pendingCount(), 0);
}

TEST(WithTimeout, DeadlineFailsWithTimeoutAndDropsTheLateResult)
{
    auto scheduler = std::make_shared<ZManualScheduler>();
    ZCompletion<int> source;
    auto out = std::make_shared<Outcome>();
    auto driver = capture(withTimeout(source.wait(), 15s, "Loading restaurants timed out", scheduler), out);
    scheduler->advance(15s);
    ASSERT_TRUE(out->done);
    ASSERT_TRUE(out->error);
    try {
        // Rethrown to reach the fields of the exception; one of another type would leave this
        // block and fail the test.
        std::rethrow_exception(out->error);
    } catch (const TimeoutException &e) {
        EXPECT_EQ(e.duration(), 15s);
        EXPECT_EQ(e.message(), QStringLiteral("Loading restaurants timed out"));
    }
    // The task finishing later is harmless and changes nothing.
    source.complete(1);
    // Still the initial 0, not the 1 that came after the deadline.
    EXPECT_EQ(out->value, 0);
}

TEST(WithTimeout, FailureOfTheTaskPassesThrough)
{
    auto scheduler = std::make_shared<ZManualScheduler>();
    ZCompletion<int> source;
    auto task = withTimeout(source.wait(), 1s, "x", scheduler);
    source.fail(std::make_exception_ptr(std::runtime_error("boom")));
    EXPECT_THROW(test_support::runTask(std::move(task)), std::runtime_error);
}

TEST(WithTimeout, RealTimersWorkByDefault)
{
    ZCompletion<int> never;
    EXPECT_THROW(test_support::runTask(withTimeout(never.wait(), 10ms, "t")), TimeoutException);
    never.complete(0);
}
