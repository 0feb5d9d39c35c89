#pragma once

#include <memory>

// A weak "is my owner still there" check that stays valid after its owner died. Capture one before a co_await
// and test it right after, before touching anything the owner holds:
//
//     const ZAliveToken alive = aliveToken();
//     co_await somethingSlow();
//     if (!alive)
//         co_return;
//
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
