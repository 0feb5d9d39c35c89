/*
 * Runs posted jobs on a fixed set of threads that share one mutex-guarded state. A post appends
 * the job to its client's queue and puts the client's name in the turns if it may run another; a
 * thread takes the front name, runs one job of that client with the lock released, then updates
 * the counts. A name stands in the turns at most once, and only while its client has a job queued.
 * Stopping empties this state under the lock and then joins the threads.
 */
#include "worker_lane.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>

namespace backend {

WorkerLane::WorkerLane(std::size_t threads, std::size_t queueLimit, int niceness)
    : WorkerLane(threads, queueLimit, niceness, Share{})
{}

WorkerLane::WorkerLane(std::size_t threads, std::size_t queueLimit, int niceness, Share share)
    : _queueLimit(queueLimit), _share(share)
{
    for (std::size_t i = 0; i < std::max<std::size_t>(1, threads); ++i) {
        _threads.emplace_back([this, niceness] { work(niceness); });
    }
}

WorkerLane::~WorkerLane() { stop(); }

bool WorkerLane::tryPost(const std::string &client, std::function<void()> job)
{
    std::lock_guard lock(_mutex);
    if (_stopping || _queued >= _queueLimit) {
        return false;
    }
    const auto found = _clients.find(client);
    // The bound covers running and waiting jobs together: with a share of 2 running and 3 queued,
    // a client's sixth job is refused. A client not in the map holds nothing, so it needs no
    // check.
    if (found != _clients.end() && (_share.running > 0 || _share.queued > 0)
        && found->second.jobs.size() + found->second.running >= _share.running + _share.queued) {
        return false;
    }
    Client &entry = found != _clients.end() ? found->second : _clients[client];
    entry.jobs.push_back(std::move(job));
    ++_queued;
    takeTurn(client, entry);
    // A client already at its running share is not in turn, so no thread is woken; the one that
    // finishes a job of that client puts it back.
    if (entry.inTurn) {
        wakeOne();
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
    // Declared outside the locked block so that the dropped jobs, and what they hold, are
    // destroyed without the lock. A job must not call stop(), as a thread cannot join itself.
    std::unordered_map<std::string, Client> dropped;
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
        dropped.swap(_clients);
        _turns.clear();
        _queued = 0;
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

void WorkerLane::takeTurn(const std::string &name, Client &client)
{
    if (!client.inTurn && !client.jobs.empty() && (_share.running == 0 || client.running < _share.running)) {
        client.inTurn = true;
        _turns.push_back(name);
    }
}

void WorkerLane::wakeOne()
{
    // Under the lock: an idle thread leaves (and its Idle goes) only after taking the lock.
    if (!_idle.empty()) {
        Idle *latest = _idle.back();
        // Taken off the list before it is notified, so a second post made before this thread runs
        // wakes a different one.
        _idle.pop_back();
        latest->woken = true;
        latest->wake.notify_one();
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
        if (_turns.empty()) {
            self.woken = false;
            _idle.push_back(&self);
            // The flag tells a real wake-up, after which this thread is already off the idle list,
            // from a spurious one.
            self.wake.wait(lock, [&] { return self.woken; });
            continue;
        }
        const std::string name = std::move(_turns.front());
        _turns.pop_front();
        Client &client = _clients.at(name);
        client.inTurn = false;
        std::function<void()> job = std::move(client.jobs.front());
        client.jobs.pop_front();
        --_queued;
        ++client.running;
        // The client's next job waits for the others' turns.
        takeTurn(name, client);
        lock.unlock();
        job();
        job = nullptr; // what the job holds goes outside the lock
        lock.lock();
        // Checked before the lookup: stop() has emptied the map by then, and at() would throw.
        if (_stopping) {
            return;
        }
        Client &done = _clients.at(name);
        --done.running;
        // True when the client had no turn during the job, so a post for it may have woken nobody.
        // If it now stands behind another client, this thread takes that one and a second thread
        // is needed; if it stands alone, this thread takes it on its next round.
        const bool waited = !done.inTurn;
        takeTurn(name, done);
        if (waited && done.inTurn && _turns.size() > 1) {
            // The job that waited for this one is in turn behind another that this thread takes first.
            wakeOne();
        }
        if (done.jobs.empty() && done.running == 0) {
            _clients.erase(name);
        }
    }
}

} // namespace backend
