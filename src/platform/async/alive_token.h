#pragma once

#include <memory>

// The weak half of an alive flag (alive_flag.h): stays valid after its owner died and tells whether the owner is
// still there. Work that may outlive its owner takes a ZOwnerGuard (owner_guard.h), which is built from one.
// A default-constructed token is never alive.
class ZAliveToken {
public:
    ZAliveToken() = default;
    explicit ZAliveToken(std::shared_ptr<const bool> flag) : _flag(std::move(flag)) {}

    bool isAlive() const { return _flag && *_flag; }
    explicit operator bool() const { return isAlive(); }

private:
    std::shared_ptr<const bool> _flag;
};
