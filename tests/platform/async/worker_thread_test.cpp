#include "platform/async/worker_thread.h"

#include "support/run_task.h"

#include <gtest/gtest.h>

#include <QThread>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

// Counts its copies: a result handed over by the helper is moved, never copied.
struct Counted {
    explicit Counted(std::shared_ptr<std::atomic<int>> copies) : copies(std::move(copies)) {}
    Counted(const Counted &other) : copies(other.copies) { ++*copies; }
    Counted(Counted &&) noexcept = default;
    Counted &operator=(const Counted &) = delete;
    Counted &operator=(Counted &&) = delete;

    std::shared_ptr<std::atomic<int>> copies;
    QThread *madeOn = nullptr;
};

QCoro::Task<std::string> failing()
{
    co_return co_await onWorkerThread([]() -> std::string { throw std::runtime_error("bad page"); });
}

} // namespace

TEST(WorkerThread, WorkRunsOffTheCallingThreadAndItsResultIsMovedBack)
{
    auto copies = std::make_shared<std::atomic<int>>(0);
    QThread *const caller = QThread::currentThread();
    const auto work = [copies] {
        Counted made(copies);
        made.madeOn = QThread::currentThread();
        return made;
    };
    const auto driver = [&]() -> QCoro::Task<Counted> {
        Counted result = co_await onWorkerThread(work);
        // The coroutine goes on where it awaited.
        EXPECT_EQ(QThread::currentThread(), caller);
        co_return std::move(result);
    };
    const Counted result = test_support::runTask(driver());
    EXPECT_NE(result.madeOn, caller);
    EXPECT_EQ(copies->load(), 0);
}

TEST(WorkerThread, AFailureOfTheWorkIsThrownWhereItWasAwaited)
{
    try {
        test_support::runTask(failing());
        FAIL() << "no failure";
    } catch (const std::runtime_error &error) {
        EXPECT_STREQ(error.what(), "bad page");
    }
}

TEST(WorkerThread, TheAwaitingThreadKeepsTurningWhileTheWorkRuns)
{
    std::atomic<bool> release{false};
    bool turned = false;
    // A timer of the awaiting thread fires while the work waits for it, and lets it end.
    QTimer::singleShot(0, [&] {
        turned = true;
        release = true;
    });
    const int value = test_support::runTask(onWorkerThread([&release] {
        // Work run on the awaiting thread would wait here in vain: it gives up after a while.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!release.load()) {
            if (std::chrono::steady_clock::now() > giveUp)
                return -1;
            QThread::yieldCurrentThread();
        }
        return 7;
    }));
    EXPECT_TRUE(turned);
    EXPECT_EQ(value, 7);
}
