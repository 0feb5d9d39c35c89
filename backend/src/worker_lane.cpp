#include "worker_lane.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>

namespace backend {

WorkerLane::WorkerLane(std::size_t threads, std::size_t queueLimit, int niceness) : _queueLimit(queueLimit)
{
    for (std::size_t i = 0; i < std::max<std::size_t>(1, threads); ++i) {
        _threads.emplace_back([this, niceness] { work(niceness); });
    }
}

WorkerLane::~WorkerLane() { stop(); }

bool WorkerLane::tryPost(std::function<void()> job)
{
    {
        std::lock_guard lock(_mutex);
        if (_stopping || _jobs.size() >= _queueLimit) {
            return false;
        }
        _jobs.push_back(std::move(job));
    }
    _wake.notify_one();
    return true;
}

void WorkerLane::stop()
{
    std::vector<std::thread> threads;
    std::deque<std::function<void()>> dropped;
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
        dropped.swap(_jobs);
        threads.swap(_threads);
    }
    _wake.notify_all();
    for (std::thread &thread : threads) {
        thread.join();
    }
}

void WorkerLane::work(int niceness)
{
    if (niceness > 0) {
        // Linux keeps a nice value per thread.
        ::setpriority(PRIO_PROCESS, static_cast<id_t>(::syscall(SYS_gettid)), niceness);
    }
    std::unique_lock lock(_mutex);
    for (;;) {
        _wake.wait(lock, [this] { return !_jobs.empty() || _stopping; });
        if (_stopping) {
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
