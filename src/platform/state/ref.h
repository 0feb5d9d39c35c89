#pragma once

#include "platform/async/alive_token.h"
#include "platform/state/build_record.h"
#include "platform/state/listen_options.h"

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

class ZProviderBase;
class ZProviderContainer;
class ZProviderElementBase;

// What a build sees of the container: one ZRef per build. Cheap to copy; pass it by value into coroutines.
// Once the build is over (the provider was rebuilt or disposed) the ref is dead: isAlive() is false and every
// other call throws ZStateError, so code that resumes late fails instead of touching stale state.
class ZRef {
public:
    explicit ZRef(std::shared_ptr<detail::ZBuildRecord> build);

    // The provider's state; this provider is rebuilt when that state changes or the provider is invalidated.
    template <typename P>
    typename P::State watch(const P &provider)
    {
        auto &element = static_cast<typename P::Element &>(_watch(provider, false));
        try {
            return element.readState();
        } catch (...) {
            _build->dependencyFailures.push_back(std::current_exception());
            throw;
        }
    }

    // The provider's state, without depending on it.
    template <typename P>
    typename P::State read(const P &provider)
    {
        return static_cast<typename P::Element &>(_read(provider)).readState();
    }

    // Awaits an asynchronous provider's current build and depends on it: this provider is rebuilt when that
    // one is invalidated or its settled value is replaced. Its failure reaches this build as a dependency
    // failure (never retried here: the dependency's own retry handles it).
    template <typename P>
    QCoro::Task<typename P::Value> watchFuture(const P &provider)
    {
        auto &element = static_cast<typename P::Element &>(_watch(provider, true));
        return forwardDependencyFailure(element.future(), _build);
    }

    // Listens for the lifetime of this build (closed on rebuild and disposal).
    template <typename P, typename Callback>
    void listen(const P &provider, Callback callback, ZListenOptions options = {});

    // Runs when this build ends: before the next rebuild and on disposal, last registered first.
    void onDispose(std::function<void()> callback);
    // Rebuilds this provider on the next turn (or right after the build that calls it).
    void invalidateSelf();
    template <typename P>
    void invalidate(const P &provider);

    bool isAlive() const;
    ZAliveToken aliveToken() const;
    ZProviderContainer &container() const;

private:
    ZProviderElementBase &_self() const;
    ZProviderElementBase &_watch(const ZProviderBase &provider, bool viaFuture);
    ZProviderElementBase &_read(const ZProviderBase &provider);

    template <typename T>
    static QCoro::Task<T> forwardDependencyFailure(QCoro::Task<T> task, std::shared_ptr<detail::ZBuildRecord> build)
    {
        try {
            co_return co_await std::move(task);
        } catch (...) {
            build->dependencyFailures.push_back(std::current_exception());
            throw;
        }
    }

    std::shared_ptr<detail::ZBuildRecord> _build;
};

#include "platform/state/provider_container.h"

template <typename P, typename Callback>
void ZRef::listen(const P &provider, Callback callback, ZListenOptions options)
{
    _self(); // throws when the build is over
    _build->subscriptions.push_back(container().listen(provider, std::move(callback), options));
}

template <typename P>
void ZRef::invalidate(const P &provider)
{
    container().invalidate(provider);
}
