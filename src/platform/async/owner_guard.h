#pragma once

#include "platform/async/alive_token.h"

#include <QObject>
#include <QPointer>

#include <memory>

// One rule for a coroutine that may resume after its owner is gone (QCoro keeps a raw `this` across co_await):
// 1. before its first co_await it takes a guard: `const ZOwnerGuard alive(this);`, in a state holder `keepAlive()`;
// 2. after every co_await it tests `alive` first, and returns when it is false, touching nothing of the owner's;
// 3. a counter that drops a stale answer (a newer request replaced it) is another check, made after this one.
//
// A state holder's guard also holds the instance, so its members stay valid memory; there `alive` turns false when
// the holder is rebuilt or disposed. A default-constructed guard is never alive.
class ZOwnerGuard {
public:
    ZOwnerGuard() = default;
    // Alive while `owner` exists.
    explicit ZOwnerGuard(const QObject *owner);
    // Holds `owner`; alive while `alive` is.
    ZOwnerGuard(std::shared_ptr<const void> owner, ZAliveToken alive);

    bool isAlive() const { return _watchesObject ? !_object.isNull() : _alive.isAlive(); }
    explicit operator bool() const { return isAlive(); }

private:
    QPointer<const QObject> _object;
    std::shared_ptr<const void> _owner;
    ZAliveToken _alive;
    bool _watchesObject = false;
};
