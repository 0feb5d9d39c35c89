#pragma once

#include <httplib.h>

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace backend {

// The server's connection threads: `minThreads` wait from the start, and one more is started whenever a connection
// finds none free, up to a limit, and is kept for later connections. With a limit far above the number of clients, slow
// or idle connections cannot hold up the others; beyond it a connection waits for a free thread.
class ElasticTaskQueue : public httplib::TaskQueue {
public:
    ElasticTaskQueue(std::size_t minThreads, std::size_t maxThreads);
    ~ElasticTaskQueue() override;

    void enqueue(std::function<void()> job) override;
    // Runs the jobs still queued, then ends and joins every thread.
    void shutdown() override;

private:
    void work();

    const std::size_t _maxThreads;
    std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<std::function<void()>> _jobs;
    std::vector<std::thread> _threads;
    std::size_t _idle = 0;
    bool _shuttingDown = false;
};

} // namespace backend
