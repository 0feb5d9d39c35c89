/*
 * Submits coroutine jobs to a ZSerialQueue and reads their order from a shared log. Each job stops
 * at a gate the test opens, so the order of the log comes from the queue and not from timing.
 * Failures, in the job or in the factory that makes it, must stay with their own task.
 */
#include "platform/async/completion.h"
#include "platform/async/next_turn.h"
#include "platform/async/serial_queue.h"

#include "support/run_task.h"

#include <gtest/gtest.h>

#include <QString>

#include <stdexcept>
#include <vector>

namespace {

struct Log {
    std::vector<QString> events;
};

// Logs its end before it fails, so a failed job leaves both entries too. A negative value asks for
// the failure. The log is held by pointer and has to outlive the job.
QCoro::Task<int> job(Log *log, QString name, int value, ZCompletion<void> gate)
{
    log->events.push_back(name + QStringLiteral(" start"));
    co_await gate.wait();
    log->events.push_back(name + QStringLiteral(" end"));
    if (value < 0)
        throw std::runtime_error("job failed");
    co_return value;
}

// Awaits the tasks in the order given and puts -1 in place of a runtime_error, so one failure does
// not hide the results behind it.
QCoro::Task<std::vector<int>> collect(std::vector<QCoro::Task<int>> tasks)
{
    std::vector<int> results;
    for (auto &task : tasks) {
        try {
            results.push_back(co_await std::move(task));
        } catch (const std::runtime_error &) {
            results.push_back(-1);
        }
    }
    co_return results;
}

} // namespace

TEST(SerialQueue, RunsJobsOneAfterAnotherAndIsolatesFailures)
{
    Log log;
    ZSerialQueue queue;
    ZCompletion<void> gateA, gateB, gateC;
    std::vector<QCoro::Task<int>> tasks;
    tasks.push_back(queue.submit([&] { return job(&log, "a", 1, gateA); }));
    tasks.push_back(queue.submit([&] { return job(&log, "b", -1, gateB); }));
    tasks.push_back(queue.submit([&] { return job(&log, "c", 3, gateC); }));

    // Only the first job has started; the others wait for their turn.
    EXPECT_EQ(log.events, (std::vector<QString>{"a start"}));
    EXPECT_TRUE(queue.isRunning());
    // The running job is not counted: three submitted, one started, two pending.
    EXPECT_EQ(queue.pendingCount(), 2);

    // Opening the later gates first changes nothing about the order.
    gateC.complete();
    gateB.complete();
    EXPECT_EQ(log.events, (std::vector<QString>{"a start"}));
    gateA.complete();

    const auto results = test_support::runTask(collect(std::move(tasks)));
    EXPECT_EQ(results, (std::vector<int>{1, -1, 3}));
    EXPECT_EQ(log.events, (std::vector<QString>{"a start", "a end", "b start", "b end", "c start", "c end"}));
    EXPECT_FALSE(queue.isRunning());
}

TEST(SerialQueue, FactoryThatThrowsFailsOnlyItsOwnJob)
{
    ZSerialQueue queue;
    auto failing = queue.submit([]() -> QCoro::Task<int> { throw std::runtime_error("no start"); });
    auto next = queue.submit([]() -> QCoro::Task<int> { return []() -> QCoro::Task<int> { co_return 7; }(); });
    EXPECT_THROW(test_support::runTask(std::move(failing)), std::runtime_error);
    EXPECT_EQ(test_support::runTask(std::move(next)), 7);
}
