#pragma once

#include "platform/async/alive_token.h"
#include "platform/async/owner_guard.h"
#include "platform/state/ref.h"

#include <memory>
#include <optional>

// What synchronous and asynchronous notifiers share: the ref of the build that made the instance and the
// alive checks. An instance is alive until its provider is rebuilt or disposed.
class ZNotifierBase : public std::enable_shared_from_this<ZNotifierBase> {
public:
    virtual ~ZNotifierBase();

    bool isAlive() const { return _ref && _ref->isAlive(); }
    ZAliveToken aliveToken() const { return _ref ? _ref->aliveToken() : ZAliveToken(); }
    // The guard of a member coroutine (see owner_guard.h): holds this instance, so `this` stays valid across its
    // awaits, and is alive while the instance is.
    ZOwnerGuard keepAlive() const { return ZOwnerGuard(shared_from_this(), aliveToken()); }

protected:
    ZRef &ref();
    // Throws ZStateError when the instance is no longer alive.
    void requireAlive() const;
    void attachRef(const ZRef &ref) { _ref.emplace(ref); }

private:
    std::optional<ZRef> _ref;
};
