// A lane runs every job it accepts, in order, keeps light work on the thread that is warm and shares its threads
// and queue between clients.
#include "worker_lane.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace {

using backend::WorkerLane;

// Waits until every thread of the lane waits for a job (the lane's threads start, and end their jobs, on their own;
// the lane tells nobody when one goes idle, so this asks it again until it does, at most a minute).
void untilAllIdle(const WorkerLane &lane, std::size_t threads)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (lane.idleThreads() < threads && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::yield();
    }
    ASSERT_EQ(lane.idleThreads(), threads);
}

// A count that jobs raise and the test waits on.
class Count {
public:
    void raise()
    {
        {
            std::lock_guard lock(_mutex);
            ++_value;
        }
        _changed.notify_all();
    }
    // Waits until the count reaches `target` (at most a minute) and gives the count then.
    int reach(int target)
    {
        std::unique_lock lock(_mutex);
        _changed.wait_for(lock, std::chrono::seconds(60), [&] { return _value >= target; });
        return _value;
    }

private:
    std::mutex _mutex;
    std::condition_variable _changed;
    int _value = 0;
};

// Runs `job` on the lane and waits for it to end.
template <typename Job>
void runOn(WorkerLane &lane, Job job)
{
    std::promise<void> done;
    ASSERT_TRUE(lane.tryPost([&] {
        job();
        done.set_value();
    }));
    done.get_future().wait();
}

TEST(WorkerLane, JobsThatComeOneAtATimeStayOnOneThread)
{
    WorkerLane lane(16, 64);
    std::set<std::thread::id> threads;
    for (int i = 0; i < 64; ++i) {
        untilAllIdle(lane, 16);
        runOn(lane, [&] { threads.insert(std::this_thread::get_id()); });
    }
    // Round the lane it would be every one of its threads.
    EXPECT_EQ(threads.size(), 1U);
}

TEST(WorkerLane, FourJobsAtATimeUseFourThreads)
{
    WorkerLane lane(48, 64);
    std::mutex mutex;
    std::set<std::thread::id> threads;
    for (int round = 0; round < 50; ++round) {
        untilAllIdle(lane, 48);
        std::vector<std::promise<void>> done(4);
        std::promise<void> go; // the four are in flight together
        std::shared_future<void> going = go.get_future().share();
        for (auto &promise : done) {
            ASSERT_TRUE(lane.tryPost([&, going] {
                going.wait();
                {
                    std::lock_guard lock(mutex);
                    threads.insert(std::this_thread::get_id());
                }
                promise.set_value();
            }));
        }
        go.set_value();
        for (auto &promise : done) {
            promise.get_future().wait();
        }
    }
    EXPECT_EQ(threads.size(), 4U);
}

TEST(WorkerLane, EveryAcceptedJobRunsOnceAndOneThreadKeepsTheirOrder)
{
    {
        WorkerLane lane(1, 1000);
        std::vector<int> order;
        std::promise<void> last;
        for (int i = 0; i < 500; ++i) {
            ASSERT_TRUE(lane.tryPost([&order, i] { order.push_back(i); }));
        }
        ASSERT_TRUE(lane.tryPost([&] { last.set_value(); }));
        last.get_future().wait();
        ASSERT_EQ(order.size(), 500U);
        for (int i = 0; i < 500; ++i) {
            EXPECT_EQ(order[static_cast<std::size_t>(i)], i);
        }
    }
    // Many posting threads, many workers: no job is lost between a worker going idle and a job coming.
    WorkerLane lane(8, 100000);
    Count ran;
    std::vector<std::thread> posters;
    std::atomic<int> accepted{0};
    for (int p = 0; p < 4; ++p) {
        posters.emplace_back([&] {
            for (int i = 0; i < 5000; ++i) {
                if (lane.tryPost([&] { ran.raise(); })) {
                    ++accepted;
                }
                if (i % 64 == 0) {
                    std::this_thread::yield();
                }
            }
        });
    }
    for (std::thread &poster : posters) {
        poster.join();
    }
    ASSERT_EQ(accepted.load(), 20000);
    EXPECT_EQ(ran.reach(accepted.load()), accepted.load());
}

TEST(WorkerLane, AFullQueueRefusesAtOnceAndAStoppedLaneTakesNothing)
{
    WorkerLane lane(1, 2);
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::promise<void> started;
    ASSERT_TRUE(lane.tryPost([&] {
        started.set_value();
        released.wait();
    }));
    started.get_future().wait();
    Count ran;
    EXPECT_TRUE(lane.tryPost([&] { ran.raise(); }));
    EXPECT_TRUE(lane.tryPost([&] { ran.raise(); }));
    EXPECT_FALSE(lane.tryPost([&] { ran.raise(); }));
    release.set_value();
    EXPECT_EQ(ran.reach(2), 2);
    lane.stop();
    EXPECT_FALSE(lane.tryPost([&] { ran.raise(); }));
}

TEST(WorkerLane, OneClientHasOnlyItsShareOfTheThreadsAndTheQueue)
{
    WorkerLane lane(3, 100, 0, WorkerLane::Share{2, 3});
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    Count started;
    Count ran;
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(lane.tryPost("greedy", [&] {
            started.raise();
            released.wait();
            ran.raise();
        })) << i;
    }
    // Two run and three wait: a sixth is refused, although the lane has threads and room.
    EXPECT_FALSE(lane.tryPost("greedy", [] {}));
    ASSERT_EQ(started.reach(2), 2);
    // Another client's jobs run at once, in their order, on the thread the greedy one may not take.
    std::vector<int> order;
    std::promise<void> others;
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(lane.tryPost("other", [&, i] {
            order.push_back(i);
            if (i == 2) {
                others.set_value();
            }
        }));
    }
    others.get_future().wait();
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(started.reach(2), 2);
    release.set_value();
    EXPECT_EQ(ran.reach(5), 5);
}

} // namespace
