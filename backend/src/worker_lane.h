#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace backend {

// A fixed number of threads that run jobs in their order, with a bounded queue: a job that finds the queue full is
// refused at once rather than kept waiting. A job that finds threads idle goes to the one that became idle last, so
// that light work stays on a few threads whose caches (a thread's own database connection and its mapped pages)
// are warm, instead of going round every thread of the lane.
class WorkerLane {
public:
    // `niceness` above 0 lowers the threads' scheduling priority, so that their work yields the processors to others.
    WorkerLane(std::size_t threads, std::size_t queueLimit, int niceness = 0);
    ~WorkerLane();
    WorkerLane(const WorkerLane &) = delete;
    WorkerLane &operator=(const WorkerLane &) = delete;

    // False when the queue is full or the lane stops.
    bool tryPost(std::function<void()> job);
    // How many threads wait for a job.
    std::size_t idleThreads() const;
    // Drops the jobs still queued, waits for the running ones and joins every thread.
    void stop();

private:
    // A thread waiting for a job; lives on that thread's stack.
    struct Idle {
        std::condition_variable wake;
        bool woken = false;
    };

    void work(int niceness);

    const std::size_t _queueLimit;
    mutable std::mutex _mutex;
    std::deque<std::function<void()>> _jobs;
    std::vector<Idle *> _idle; // the thread idle longest first
    std::vector<std::thread> _threads;
    bool _stopping = false;
};

} // namespace backend
