#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace backend {

// A fixed number of threads that run jobs, with a bounded queue: a job that finds the queue full is refused at once
// rather than kept waiting. Each job belongs to a client; the threads take the clients in turn, so the jobs of one
// client run in their order but cannot keep another's waiting behind them, and a client may have only so many jobs
// running and queued at once (its share), so one client cannot take every thread or fill the queue. A job that finds
// threads idle goes to the one that became idle last, so that light work stays on a few threads whose caches (a
// thread's own database connection and its mapped pages) are warm, instead of going round every thread of the lane.
class WorkerLane {
public:
    // What one client may hold of the lane: jobs running at once, and jobs beyond those (running or waiting); both 0:
    // no bound but the lane's.
    struct Share {
        std::size_t running = 0;
        std::size_t queued = 0;
    };

    // `niceness` above 0 lowers the threads' scheduling priority, so that their work yields the processors to others.
    WorkerLane(std::size_t threads, std::size_t queueLimit, int niceness = 0);
    WorkerLane(std::size_t threads, std::size_t queueLimit, int niceness, Share share);
    ~WorkerLane();
    WorkerLane(const WorkerLane &) = delete;
    WorkerLane &operator=(const WorkerLane &) = delete;

    // False when the queue (or the client's share of it) is full or the lane stops.
    bool tryPost(std::function<void()> job) { return tryPost(std::string(), std::move(job)); }
    bool tryPost(const std::string &client, std::function<void()> job);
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
    struct Client {
        std::deque<std::function<void()>> jobs;
        std::size_t running = 0;
        bool inTurn = false; // in _turns
    };

    void work(int niceness);
    // Puts the client in the turns when it has a job it may run now.
    void takeTurn(const std::string &name, Client &client);
    void wakeOne();

    const std::size_t _queueLimit;
    const Share _share;
    mutable std::mutex _mutex;
    std::unordered_map<std::string, Client> _clients; // those with a job queued or running
    std::deque<std::string> _turns; // the clients whose next job may run, in turn
    std::size_t _queued = 0;
    std::vector<Idle *> _idle; // the thread idle longest first
    std::vector<std::thread> _threads;
    bool _stopping = false;
};

} // namespace backend
