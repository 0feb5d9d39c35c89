#pragma once

#include <string>

namespace backend {

// Claims a database file for this process, for as long as the object lives: a lock on a file beside it
// ("<database>.lock"). A second server started on the same database finds the claim taken and refuses before it
// opens the database, so that it cannot disturb the connections of the server that runs (nor remove its files on a
// reset). The lock file is left in place when the claim ends.
class InstanceLock {
public:
    // Throws std::runtime_error when another process holds the claim or the lock file cannot be made.
    explicit InstanceLock(const std::string &databasePath);
    ~InstanceLock();
    InstanceLock(const InstanceLock &) = delete;
    InstanceLock &operator=(const InstanceLock &) = delete;

private:
    int _fd = -1;
};

} // namespace backend
