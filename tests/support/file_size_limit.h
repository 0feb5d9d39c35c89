#pragma once

#include <csignal>

#include <sys/resource.h>

namespace test_support {

// While it lives, no file of this process grows past `bytes`: a write beyond them fails (EFBIG) as on a full disk.
// Processes started before (the local backend) keep their own limit.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &_before);
        _signal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = _before;
        limited.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &_before);
        std::signal(SIGXFSZ, _signal);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    rlimit _before{};
    void (*_signal)(int) = nullptr;
};

} // namespace test_support
