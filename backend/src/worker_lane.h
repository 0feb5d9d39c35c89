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
// refused at once rather than kept waiting.
class WorkerLane {
public:
    // `niceness` above 0 lowers the threads' scheduling priority, so that their work yields the processors to others.
    WorkerLane(std::size_t threads, std::size_t queueLimit, int niceness = 0);
    ~WorkerLane();
    WorkerLane(const WorkerLane &) = delete;
    WorkerLane &operator=(const WorkerLane &) = delete;

    // False when the queue is full or the lane stops.
    bool tryPost(std::function<void()> job);
    // Drops the jobs still queued, waits for the running ones and joins every thread.
    void stop();

private:
    void work(int niceness);

    const std::size_t _queueLimit;
    std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<std::function<void()>> _jobs;
    std::vector<std::thread> _threads;
    bool _stopping = false;
};

} // namespace backend
