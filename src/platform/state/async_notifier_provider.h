/*
 * Ties a notifier class to the containers that use it. The provider holds no state, only a factory
 * and a retry setting; a container calls createElement, and the element made there calls the
 * factory for each build. An override takes the same path with another factory, while the element
 * still belongs to this provider and uses its retry setting.
 */
#pragma once

#include "platform/state/async_notifier.h"
#include "platform/state/override.h"
#include "platform/state/provider_options.h"

#include <functional>
#include <memory>

// The provider of a ZAsyncNotifier<S> subclass N. read/watch give ZAsyncValue<S>; readFuture awaits the value;
// readNotifier gives the instance.
template <typename N>
class ZAsyncNotifierProvider final : public ZProviderBase {
public:
    using Notifier = N;
    using Value = typename N::StateType;
    using State = ZAsyncValue<Value>;
    using Element = ZAsyncNotifierElement<N>;
    using Factory = std::function<std::shared_ptr<N>()>;

    explicit ZAsyncNotifierProvider(
        QString name, ZAsyncProviderOptions options = {}, Factory factory = [] { return std::make_shared<N>(); })
        : ZProviderBase(std::move(name), options.autoDispose), _factory(std::move(factory)),
          _retry(std::move(options.retry))
    {}

    ZOverride overrideWith(Factory factory) const
    {
        // The function keeps a plain `this`, so the provider must outlive each container that was
        // given the override.
        return ZOverride{this, [this, factory = std::move(factory)](ZProviderContainer &container) {
                             return std::unique_ptr<ZProviderElementBase>(
                                 new Element(container, *this, _retry, factory));
                         }};
    }

    std::unique_ptr<ZProviderElementBase> createElement(ZProviderContainer &container) const override
    {
        return std::make_unique<Element>(container, *this, _retry, _factory);
    }

private:
    Factory _factory;
    ZRetry _retry;
};
