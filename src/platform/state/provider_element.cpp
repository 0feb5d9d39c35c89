/*
 * Runs the build cycle of one provider's state and keeps the links between elements in both
 * directions. A read enters ensureBuilt(), which ends the old build, drops its dependencies and
 * starts a new build, whose ref links them again through addDependent(). Invalidation travels the
 * other way, from an element to its dependents, and leaves the rebuilding to the container or the
 * next read. Losing an observer ends in observersDropped(), which may ask the container for a
 * dispose check.
 */
#include "platform/state/provider_element.h"

#include "platform/errors/z_exception.h"
#include "platform/state/provider_base.h"
#include "platform/state/provider_container.h"
#include "platform/state/ref.h"

#include <algorithm>

ZProviderElementBase::ZProviderElementBase(ZProviderContainer &container, const ZProviderBase &provider)
    : _container(container), _provider(provider)
{}

ZProviderElementBase::~ZProviderElementBase() = default;

int ZProviderElementBase::observerCount() const { return int(_listeners.size()) + int(_dependents.size()) + _waiters; }

void ZProviderElementBase::ensureBuilt()
{
    if (_disposed)
        throw ZStateError(_provider.name() + QStringLiteral(" was disposed."));
    // Catches longer loops too: when A's build reads B and B's build reads A, A's flag is still
    // up.
    if (_building)
        throw ZStateError(QStringLiteral("Cycle detected: ") + _provider.name()
                          + QStringLiteral(" was read while it was being built."));
    if (_mounted && !_dirty)
        return;

    _initialBuild = !_mounted;
    if (_build)
        _build->end();
    clearDependencies();
    _dirty = false;
    if (!_initialBuild) {
        // Before the build flag goes up: a listener that hears of the rebuild may read this element (and sees the
        // announced state) or invalidate it (the build below is the new one).
        beforeRebuild();
        if (_disposed)
            return;
        // An invalidate() during the announcement sets the flag again; left up, it would make the
        // next read build a second time.
        _dirty = false;
    }
    _build = std::make_shared<detail::ZBuildRecord>(this);
    _building = true;
    ZRef ref(_build);
    try {
        runBuild(ref);
    } catch (...) {
        // runBuild stores its own failures; anything else is a fault of the element itself.
        _building = false;
        throw;
    }
    _building = false;
    if (!_mounted) {
        _mounted = true;
        // Numbered once, when the first build finishes. If A's first build watches an unbuilt B, B
        // gets 0 and A gets 1, so newest-first disposal reaches A before B.
        _mountOrder = _container._nextMountOrder();
    }
    afterBuild();
    _initialBuild = false;
    // A request made during the build was only noted, as acting on it would have ended the build
    // still running. It has to wait for _mounted, because invalidate() ignores an unmounted
    // element.
    if (_invalidateAfterBuild) {
        _invalidateAfterBuild = false;
        invalidate();
    }
}

void ZProviderElementBase::invalidate()
{
    if (_disposed)
        return;
    if (_building) {
        _invalidateAfterBuild = true;
        return;
    }
    resetRetry();
    // Also stops repeated walks: if B and C watch A and D watches both, D is invalidated through B
    // and returns here when C reaches it.
    if (!_mounted || _dirty)
        return;
    _dirty = true;
    if (_build)
        _build->end();
    // A copy, because invalidating a dependent runs its disposers, and those may change the list.
    const auto dependents = _dependents;
    for (const Dependent &d : dependents)
        d.element->invalidate();
    _container._scheduleRebuild(_provider);
}

void ZProviderElementBase::rebuildInPlace()
{
    if (_disposed || _dirty)
        return;
    // Without the flag ensureBuilt() would return early for a mounted element.
    _dirty = true;
    if (_build)
        _build->end();
    ensureBuilt();
}

void ZProviderElementBase::notifyDependents(bool wasSettled)
{
    const auto dependents = _dependents;
    for (const Dependent &d : dependents) {
        // A watcher awaiting the first result receives it through its await; invalidating it then
        // would restart the build that is waiting.
        if (d.viaState || (d.viaFuture && wasSettled))
            d.element->invalidate();
    }
}

ZAliveToken ZProviderElementBase::buildToken() const { return _build ? _build->alive.token() : ZAliveToken(); }

bool ZProviderElementBase::isDependencyFailure(const std::exception_ptr &error) const
{
    if (!error)
        return false;
    if (_build && _build->isDependencyFailure(error))
        return true;
    // Pointers are equal only for the same exception object, so a separate failure with the same
    // text does not match.
    return std::any_of(_dependencies.begin(), _dependencies.end(),
                       [&](const ZProviderElementBase *dep) { return dep->currentError() == error; });
}

void ZProviderElementBase::addDependent(ZProviderElementBase *dependent, bool viaFuture)
{
    auto it = std::find_if(_dependents.begin(), _dependents.end(),
                           [&](const Dependent &d) { return d.element == dependent; });
    if (it == _dependents.end()) {
        _dependents.push_back(Dependent{dependent, !viaFuture, viaFuture});
        // Added only with a new entry, so a dependency used through both state and future is
        // listed once.
        dependent->_dependencies.push_back(this);
    } else if (viaFuture) {
        it->viaFuture = true;
    } else {
        it->viaState = true;
    }
}

void ZProviderElementBase::removeDependent(ZProviderElementBase *dependent)
{
    std::erase_if(_dependents, [&](const Dependent &d) { return d.element == dependent; });
    observersDropped();
}

void ZProviderElementBase::clearDependencies()
{
    const auto dependencies = std::move(_dependencies);
    _dependencies.clear();
    for (ZProviderElementBase *dep : dependencies)
        dep->removeDependent(this);
}

void ZProviderElementBase::addListener(std::shared_ptr<detail::ZListenerRecordBase> record)
{
    record->element = this;
    _listeners.push_back(std::move(record));
}

void ZProviderElementBase::removeListener(detail::ZListenerRecordBase *record)
{
    std::erase_if(_listeners, [&](const auto &r) { return r.get() == record; });
    observersDropped();
}

void ZProviderElementBase::retainWaiter() { ++_waiters; }

void ZProviderElementBase::releaseWaiter()
{
    --_waiters;
    observersDropped();
}

void ZProviderElementBase::observersDropped()
{
    if (!_disposed && _provider.isAutoDispose() && observerCount() == 0)
        _container._scheduleDisposeCheck(_provider);
}

void ZProviderElementBase::retire(std::shared_ptr<void> object)
{
    if (object)
        _container._retire(std::move(object));
}

void ZProviderElementBase::markDead()
{
    _disposed = true;
    // Disposers do not run yet; they wait for endBuild(), when the refs of elements already marked
    // are dead.
    if (_build)
        _build->alive.kill();
}

void ZProviderElementBase::endBuild()
{
    _disposed = true;
    if (_build)
        _build->end();
}

void ZProviderElementBase::disposeNow()
{
    _disposed = true;
    if (_build)
        _build->end();
    resetRetry();
    onDisposing();
    clearDependencies();
    // Whatever still watches this element loses it; their own disposal follows or has happened.
    for (const Dependent &d : _dependents)
        std::erase(d.element->_dependencies, this);
    _dependents.clear();
    // Subscriptions share these records and may outlive the element; the cleared pointer keeps a
    // later close() away from it.
    for (auto &record : _listeners) {
        record->element = nullptr;
        record->closed = true;
    }
    _listeners.clear();
    _elementAlive.kill();
}
