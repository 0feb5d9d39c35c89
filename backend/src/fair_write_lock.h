#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

namespace backend {

// The database's write lock: recursive, and handed over in the order it was asked for, so that a writer waits at
// most behind the writers that came before it (std::mutex may hand it straight back to the thread that just
// released it).
class FairWriteLock {
public:
    void lock();
    void unlock();
    // How many threads wait for the lock (the one holding it not counted).
    int waiting() const;

private:
    mutable std::mutex _mutex;
    std::condition_variable _turn;
    std::uint64_t _nextTicket = 0;
    std::uint64_t _serving = 0;
    std::thread::id _owner;
    int _depth = 0;
};

} // namespace backend
