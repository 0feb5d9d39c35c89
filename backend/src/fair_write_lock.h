#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

namespace backend {

// The database's write lock: recursive, and handed over in the order it was asked for, so that a long write that
// gives the lock up between its parts lets every writer that waited meanwhile go first (std::mutex may hand it
// straight back to the thread that just released it).
class FairWriteLock {
public:
    void lock();
    void unlock();
    // True when another thread waits for the lock (the caller holds it).
    bool contended() const;

private:
    mutable std::mutex _mutex;
    std::condition_variable _turn;
    std::uint64_t _nextTicket = 0;
    std::uint64_t _serving = 0;
    std::thread::id _owner;
    int _depth = 0;
};

} // namespace backend
