#include "instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>

namespace backend {

InstanceLock::InstanceLock(const std::string &databasePath)
{
    // The same database named another way (a relative path, a link to it) has the same claim.
    std::error_code error;
    std::filesystem::path resolved = std::filesystem::weakly_canonical(databasePath, error);
    if (error) {
        resolved = databasePath;
    }
    const std::string lockPath = resolved.string() + ".lock";
    _fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (_fd < 0) {
        throw std::runtime_error("cannot open " + lockPath + ": " + std::strerror(errno));
    }
    // A lock of the open file (not of the process), so that it is not dropped when some other descriptor of the file
    // is closed, and it ends with the process however it ends.
    if (::flock(_fd, LOCK_EX | LOCK_NB) != 0) {
        const int reason = errno;
        ::close(_fd);
        _fd = -1;
        if (reason == EWOULDBLOCK) {
            throw std::runtime_error("the database " + resolved.string() + " is in use by another server");
        }
        throw std::runtime_error("cannot lock " + lockPath + ": " + std::strerror(reason));
    }
}

InstanceLock::~InstanceLock()
{
    if (_fd >= 0) {
        ::close(_fd);
    }
}

} // namespace backend
