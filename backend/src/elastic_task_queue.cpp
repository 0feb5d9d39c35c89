/*
 * Takes jobs in queue order on threads that share one mutex-guarded queue and idle count. A new
 * job adds a thread when the queued jobs outnumber the idle workers, and a shutdown lets the
 * workers drain the queue before joining them.
 */
#include "elastic_task_queue.h"

#include <algorithm>

namespace backend {

ElasticTaskQueue::ElasticTaskQueue(std::size_t minThreads, std::size_t maxThreads)
    : _maxThreads(std::max<std::size_t>(1, maxThreads))
{
    std::lock_guard lock(_mutex);
    while (_threads.size() < std::min(minThreads, _maxThreads)) {
        _threads.emplace_back([this] { work(); });
    }
}

ElasticTaskQueue::~ElasticTaskQueue() { shutdown(); }

void ElasticTaskQueue::enqueue(std::function<void()> job)
{
    {
        std::unique_lock lock(_mutex);
        if (_shuttingDown) {
            lock.unlock();
            job();
            return;
        }
        _jobs.push_back(std::move(job));
        // A notified worker counts as idle until it retakes the lock, so testing for zero would
        // miss a second job: with one idle and two queued, 1 < 2 starts a thread.
        if (_idle < _jobs.size() && _threads.size() < _maxThreads) {
            _threads.emplace_back([this] { work(); });
        }
    }
    _wake.notify_one();
}

void ElasticTaskQueue::shutdown()
{
    std::vector<std::thread> threads;
    {
        std::lock_guard lock(_mutex);
        _shuttingDown = true;
        // Taken out so that the joins run without the lock, which workers need to finish; a later
        // call finds none left.
        threads.swap(_threads);
    }
    _wake.notify_all();
    for (std::thread &thread : threads) {
        thread.join();
    }
}

void ElasticTaskQueue::work()
{
    std::unique_lock lock(_mutex);
    for (;;) {
        ++_idle;
        _wake.wait(lock, [this] { return !_jobs.empty() || _shuttingDown; });
        --_idle;
        if (_jobs.empty()) {
            return;
        }
        std::function<void()> job = std::move(_jobs.front());
        _jobs.pop_front();
        lock.unlock();
        job();
        lock.lock();
    }
}

} // namespace backend
