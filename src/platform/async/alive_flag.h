#pragma once

#include "platform/async/alive_token.h"

#include <memory>

// Owner side of an alive token: alive from construction until kill() or destruction. An owner that is neither a
// QObject nor a state holder keeps one as a member and builds its ZOwnerGuard (owner_guard.h) from token().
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
