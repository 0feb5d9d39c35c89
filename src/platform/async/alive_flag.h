#pragma once

#include "platform/async/alive_token.h"

#include <memory>

// Owner side of an alive token: alive from construction until kill() or destruction. Hand out token() to
// coroutines and callbacks that may resume after the owner is gone.
class ZAliveFlag {
public:
    ZAliveFlag();
    ~ZAliveFlag();
    ZAliveFlag(const ZAliveFlag &) = delete;
    ZAliveFlag &operator=(const ZAliveFlag &) = delete;

    ZAliveToken token() const;
    bool isAlive() const { return *_alive; }
    void kill() { *_alive = false; }

private:
    std::shared_ptr<bool> _alive;
};
