#pragma once

#include "platform/async/alive_flag.h"
#include "platform/state/build_record.h"
#include "platform/state/listener_record.h"

#include <exception>
#include <memory>
#include <vector>

class ZProviderBase;
class ZProviderContainer;
class ZRef;

// The state of one provider inside one container: its builds, the providers it watches, what watches it,
// its listeners. The typed parts (the value, the async state) live in ZValueElement and ZAsyncElement.
//
// Life cycle: built on first use; invalidate() ends the current build (its ref dies, its disposers run),
// invalidates everything that watches it and queues a rebuild for the next turn; a read before then rebuilds
// at once. An element nobody observes is rebuilt only when read again.
class ZProviderElementBase {
public:
    ZProviderElementBase(ZProviderContainer &container, const ZProviderBase &provider);
    virtual ~ZProviderElementBase();
    ZProviderElementBase(const ZProviderElementBase &) = delete;
    ZProviderElementBase &operator=(const ZProviderElementBase &) = delete;

    const ZProviderBase &provider() const { return _provider; }
    ZProviderContainer &container() const { return _container; }

    // Builds on first use and rebuilds when invalidated. Throws ZStateError when the element is being built
    // right now (a provider that reads itself) or was disposed.
    void ensureBuilt();
    void invalidate();

    bool isDirty() const { return _dirty; }
    bool isBuilding() const { return _building; }
    bool isMounted() const { return _mounted; }
    bool isDisposed() const { return _disposed; }
    int mountOrder() const { return _mountOrder; }
    // Listeners, watching elements and pending future awaits together.
    int observerCount() const;
    virtual std::exception_ptr currentError() const = 0;

    void addDependent(ZProviderElementBase *dependent, bool viaFuture);
    void addListener(std::shared_ptr<detail::ZListenerRecordBase> record);
    void removeListener(detail::ZListenerRecordBase *record);
    void retainWaiter();
    void releaseWaiter();
    // Alive while the element exists (across rebuilds); for late callbacks that hold a raw pointer to it.
    ZAliveToken elementToken() const { return _elementAlive.token(); }

    // Container side of disposal: markDead() for every element, then endBuild() (disposers), then disposeNow().
    void markDead();
    void endBuild();
    void disposeNow();

protected:
    // Announces a rebuild to listeners (asynchronous elements go back to loading), before runBuild.
    virtual void beforeRebuild() {}
    // Produces the state of a new build; failures are the element's to store.
    virtual void runBuild(ZRef &ref) = 0;
    // Runs after the build flag is down; asynchronous elements start awaiting their build here.
    virtual void afterBuild() {}
    virtual void resetRetry() {}
    virtual void onDisposing() {}

    bool isInitialBuild() const { return _initialBuild; }
    ZAliveToken buildToken() const;
    bool isDependencyFailure(const std::exception_ptr &error) const;
    // Invalidates watchers after a state change. `wasSettled`: the state before was not loading; watchers of
    // the future only care about a settled state being replaced.
    void notifyDependents(bool wasSettled);
    const std::vector<std::shared_ptr<detail::ZListenerRecordBase>> &listeners() const { return _listeners; }
    // Ends the current build and builds again at once without invalidating watchers (a retry).
    void rebuildInPlace();
    // Keeps `object` alive until the next turn (notifier instances whose build was replaced).
    void retire(std::shared_ptr<void> object);

private:
    struct Dependent {
        ZProviderElementBase *element;
        bool viaState;
        bool viaFuture;
    };

    void clearDependencies();
    void removeDependent(ZProviderElementBase *dependent);
    void observersDropped();

    ZProviderContainer &_container;
    const ZProviderBase &_provider;
    std::shared_ptr<detail::ZBuildRecord> _build;
    std::vector<ZProviderElementBase *> _dependencies;
    std::vector<Dependent> _dependents;
    std::vector<std::shared_ptr<detail::ZListenerRecordBase>> _listeners;
    int _waiters = 0;
    bool _mounted = false;
    bool _dirty = false;
    bool _building = false;
    bool _initialBuild = false;
    bool _invalidateAfterBuild = false;
    bool _disposed = false;
    int _mountOrder = -1;
    ZAliveFlag _elementAlive;

    friend class ZRef;
};
