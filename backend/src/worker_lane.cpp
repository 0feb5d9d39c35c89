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
        if (!_idle.empty()) {
            // Under the lock: an idle thread leaves (and its Idle goes) only after taking the lock.
            Idle *latest = _idle.back();
            _idle.pop_back();
            latest->woken = true;
            latest->wake.notify_one();
        }
    }
    return true;
}

std::size_t WorkerLane::idleThreads() const
{
    std::lock_guard lock(_mutex);
    return _idle.size();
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
        for (Idle *idle : _idle) {
            idle->woken = true;
            idle->wake.notify_one();
        }
        _idle.clear();
    }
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
    Idle self;
    std::unique_lock lock(_mutex);
    for (;;) {
        if (_stopping) {
            return;
        }
        if (_jobs.empty()) {
            self.woken = false;
            _idle.push_back(&self);
            self.wake.wait(lock, [&] { return self.woken; });
            continue;
        }
        std::function<void()> job = std::move(_jobs.front());
        _jobs.pop_front();
        lock.unlock();
        job();
        lock.lock();
    }
}

} // namespace backend
