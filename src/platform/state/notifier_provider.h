#pragma once

#include "platform/state/notifier.h"
#include "platform/state/override.h"
#include "platform/state/provider_options.h"

#include <functional>
#include <memory>

// The provider of a ZNotifier<S> subclass N. read/watch give the state S; readNotifier gives the instance.
//
//     class CounterNotifier : public ZNotifier<int> { int build() override { return 0; } ... };
//     inline const ZNotifierProvider<CounterNotifier> counterProvider{"counterProvider"};
template <typename N>
class ZNotifierProvider final : public ZProviderBase {
public:
    using Notifier = N;
    using State = typename N::StateType;
    using Element = ZNotifierElement<N>;
    using Factory = std::function<std::shared_ptr<N>()>;

    explicit ZNotifierProvider(
        QString name, ZProviderOptions options = {}, Factory factory = [] { return std::make_shared<N>(); })
        : ZProviderBase(std::move(name), options.autoDispose, options.perUser), _factory(std::move(factory))
    {}

    // Replaces the notifier instances (a subclass of N, a fake).
    ZOverride overrideWith(Factory factory) const
    {
        return ZOverride{this, [this, factory = std::move(factory)](ZProviderContainer &container) {
                             return std::unique_ptr<ZProviderElementBase>(new Element(container, *this, factory));
                         }};
    }

    std::unique_ptr<ZProviderElementBase> createElement(ZProviderContainer &container) const override
    {
        return std::make_unique<Element>(container, *this, _factory);
    }

private:
    Factory _factory;
};
