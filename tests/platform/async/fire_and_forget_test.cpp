/*
 * Covers what happens to work nobody awaits: a detached coroutine and a callback put off to the
 * next loop turn. Failures of both end in the handler installed by ZScopedUnhandledErrorHandler
 * for the length of a test, and that handler writes to locals declared before it.
 */
#include "platform/async/completion.h"
#include "platform/async/fire_and_forget.h"
#include "platform/async/next_turn.h"
#include "platform/async/scoped_unhandled_error_handler.h"
#include "platform/errors/z_exception.h"

#include "support/run_task.h"

#include <gtest/gtest.h>

#include <QObject>

#include <memory>
#include <stdexcept>

namespace {

QCoro::Task<void> failAfter(ZCompletion<void> gate)
{
    co_await gate.wait();
    throw std::runtime_error("detached failure");
}

QCoro::Task<int> valueAfterTurn()
{
    co_await nextTurn();
    co_return 5;
}

} // namespace

TEST(FireAndForget, EscapingFailureReachesTheUnhandledErrorHandler)
{
    std::vector<QString> seen;
    ZScopedUnhandledErrorHandler scope([&](std::exception_ptr error, QString stack) {
        seen.push_back(errorText(error) + QStringLiteral(" | ") + stack);
    });
    ZCompletion<void> gate;
    fireAndForget(failAfter(gate), QStringLiteral("sync job"));
    // The coroutine is suspended at the gate, so nothing has failed yet. Completing the gate
    // resumes it at once, and the report is there when complete() returns, without a turn of the
    // loop.
    EXPECT_TRUE(seen.empty());
    gate.complete();
    EXPECT_EQ(seen, (std::vector<QString>{"detached failure | sync job"}));

    fireAndForget(valueAfterTurn());
    EXPECT_TRUE(test_support::runTask(valueAfterTurn()) == 5);
    EXPECT_EQ(seen.size(), 1u);
}

TEST(NextTurn, RunsAfterTheCurrentTurnAndOnlyWhileTheContextLives)
{
    int calls = 0;
    auto context = std::make_unique<QObject>();
    runOnNextTurn(context.get(), [&] { ++calls; });
    auto dropped = std::make_unique<QObject>();
    runOnNextTurn(dropped.get(), [&] { calls += 100; });
    // Destroyed before the loop turns, so its callback must be dropped. Had it run, the count
    // would be 100 or 101 instead of 1.
    dropped.reset();
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(test_support::waitUntil([&] { return calls > 0; }));
    test_support::runTask(nextTurn());
    EXPECT_EQ(calls, 1);
}

TEST(NextTurn, FailingCallbackIsReportedNotThrownIntoTheLoop)
{
    int reported = 0;
    ZScopedUnhandledErrorHandler scope([&](std::exception_ptr, QString) { ++reported; });
    QObject context;
    runOnNextTurn(&context, [] { throw std::runtime_error("x"); });
    EXPECT_TRUE(test_support::waitUntil([&] { return reported == 1; }));
}
