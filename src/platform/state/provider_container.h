#pragma once

#include "platform/async/alive_flag.h"
#include "platform/async/owner_guard.h"
#include "platform/async/scheduler.h"
#include "platform/errors/z_exception.h"
#include "platform/state/listen_options.h"
#include "platform/state/listener_record.h"
#include "platform/state/override.h"
#include "platform/state/provider_base.h"
#include "platform/state/provider_element.h"
#include "platform/state/subscription.h"

#include <QCoroTask>
#include <QObject>

#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

// Holds the state of every provider used through it. Everything runs on the UI event loop.
//
// invalidate(p) returns at once: the provider's current build ends (its ref dies, its onDispose callbacks
// run), everything that watches it is invalidated too, and it is rebuilt on the next turn when something
// listens to or watches it, or else on its next read. A read in between rebuilds at once.
// Auto-dispose providers are disposed one turn after their last listener, watcher or awaiting reader went.
// dispose() ends every build first (so no holder is alive), then runs the disposers, newest provider first.
class ZProviderContainer {
public:
    explicit ZProviderContainer(std::vector<ZOverride> overrides = {}, std::shared_ptr<ZScheduler> scheduler = {});
    ~ZProviderContainer();
    ZProviderContainer(const ZProviderContainer &) = delete;
    ZProviderContainer &operator=(const ZProviderContainer &) = delete;

    template <typename P>
    typename P::State read(const P &provider)
    {
        return static_cast<typename P::Element &>(_element(provider)).readState();
    }

    // Calls `callback(previous, next)` on every change of the provider's state until the subscription closes.
    // A synchronous provider whose build fails throws here.
    template <typename P, typename Callback>
    ZSubscription listen(const P &provider, Callback callback, ZListenOptions options = {})
    {
        using S = typename P::State;
        auto &element = static_cast<typename P::Element &>(_element(provider));
        S current = element.readState();
        auto record = std::make_shared<detail::ZListenerRecord<S>>(std::move(callback));
        element.addListener(record);
        ZSubscription subscription(record);
        if (options.fireImmediately)
            record->callback(std::nullopt, current);
        return subscription;
    }

    template <typename P>
    auto readNotifier(const P &provider) -> std::shared_ptr<typename P::Notifier>
    {
        return static_cast<typename P::Element &>(_element(provider)).notifier();
    }

    // Awaits an asynchronous provider's current build (see ZAsyncElement::future()).
    template <typename P>
    QCoro::Task<typename P::Value> readFuture(const P &provider)
    {
        return static_cast<typename P::Element &>(_element(provider)).future();
    }

    void invalidate(const ZProviderBase &provider);
    // A retry from an error view: invalidates the provider and every provider that holds an error now (also one
    // waiting for an automatic retry), whatever shared holder the error came from. The view's holder then loads
    // again from sources that load again, instead of meeting the error it came from. Failed providers that
    // nobody observes are only marked: they load again when next read.
    void retry(const ZProviderBase &provider);
    // retry() when the provider holds an error now; otherwise nothing.
    void retryIfFailed(const ZProviderBase &provider);
    // Invalidates and reads at once.
    template <typename P>
    typename P::State refresh(const P &provider)
    {
        invalidate(provider);
        return read(provider);
    }

    // Invalidates every per-user provider that has state: each starts again from its build, as for a new
    // container. The authentication state holder calls it when the owner signs out or another owner signs in.
    void resetPerUserState();

    bool exists(const ZProviderBase &provider) const;
    // Listeners, watchers and awaiting readers of the provider now; 0 when it has no element.
    int observerCount(const ZProviderBase &provider) const;
    void dispose();
    bool isDisposed() const { return _disposed; }
    // A guard (owner_guard.h) that is alive until this container is disposed. What holders keep across their
    // builds takes one to reach the container from work that may end after it.
    ZOwnerGuard guard() const { return ZOwnerGuard({}, _alive.token()); }
    ZScheduler &scheduler() const { return *_scheduler; }

private:
    ZProviderElementBase &_element(const ZProviderBase &provider);
    ZProviderElementBase *_find(const ZProviderBase &provider) const;
    int _nextMountOrder() { return _mountCounter++; }
    void _scheduleRebuild(const ZProviderBase &provider);
    void _scheduleDisposeCheck(const ZProviderBase &provider);
    void _retire(std::shared_ptr<void> object);
    void _scheduleFlush();
    void _flush();

    std::unordered_map<const ZProviderBase *, ZOverride> _overrides;
    std::shared_ptr<ZScheduler> _scheduler;
    std::unordered_map<const ZProviderBase *, std::unique_ptr<ZProviderElementBase>> _elements;
    std::vector<const ZProviderBase *> _pendingRebuilds;
    std::vector<const ZProviderBase *> _pendingDisposeChecks;
    std::vector<std::shared_ptr<void>> _retired;
    std::unique_ptr<QObject> _turnContext;
    bool _flushScheduled = false;
    bool _disposed = false;
    ZAliveFlag _alive;
    int _mountCounter = 0;

    friend class ZProviderElementBase;
    friend class ZRef;
};
