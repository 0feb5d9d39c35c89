#pragma once

#include "platform/async/alive_token.h"

#include <QObject>
#include <QPointer>

#include <memory>

// Work that may resume after its owner is gone (QCoro keeps a raw `this` across co_await; a queued callback keeps
// what it captured) is written in one of two forms, never another.
//
// 1. A member of a QObject (a widget, a dialog, a client) or of a state holder takes this guard:
//    - before its first co_await: `const ZOwnerGuard alive(this);`, in a state holder `keepAlive()`;
//    - after every co_await it tests `alive` first, and returns when it is false, touching nothing of the owner's;
//    - a callback that may run after the owner is gone captures the guard and tests it the same way; one that the
//      owner closes itself (a connection or timer it cancels in its destructor) may use `this`;
//    - a counter that drops a stale answer (a newer request replaced it) is another check, made after this one.
//    A state holder's guard also holds the instance, so its members stay valid memory; there `alive` turns false
//    when the holder is rebuilt or disposed. Work that must still reach the container after its holder was
//    rebuilt (a change that reloads a list once its answer came), and what a holder keeps across its builds, take
//    the container's guard as well, `container.guard()`: alive until the container is disposed. What a holder
//    keeps across its builds points at the instance of one build through `ZOwnerGuard({}, aliveToken())` beside
//    the pointer (the container holds that instance while its build lasts). An object that is none of these keeps
//    its members in a `std::shared_ptr` and hands out `ZOwnerGuard(state, flag.token())` over a ZAliveFlag member,
//    which dies with it.
//
// 2. A service (a repository, a data source: no QObject, shared by holders and pages) runs each call as a static
//    coroutine that takes by value the shared state it works on (`std::shared_ptr`s of its collaborators and of
//    its own mutable state), never `this` or a reference; what the call learns goes into that state. Such a call
//    stays valid however long it runs, and needs no check after its awaits.
//
// A default-constructed guard is never alive.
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
