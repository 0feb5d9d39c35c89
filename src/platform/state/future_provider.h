#pragma once

#include "platform/state/async_element.h"
#include "platform/state/override.h"
#include "platform/state/provider_options.h"
#include "platform/state/ref.h"

#include <functional>

// An asynchronous provider whose build is a coroutine function. The function takes the ref by value (it is
// a coroutine: a reference would dangle); write it as a free function, not as a capturing lambda.
//
//     QCoro::Task<Stats> loadStats(ZRef ref);
//     inline const ZFutureProvider<Stats> statsProvider{"statsProvider", &loadStats};
template <typename T>
class ZFutureProvider final : public ZProviderBase {
public:
    using Value = T;
    using State = ZAsyncValue<T>;
    using Element = ZAsyncElement<T>;
    using Build = std::function<QCoro::Task<T>(ZRef)>;

    ZFutureProvider(QString name, Build build, ZAsyncProviderOptions options = {})
        : ZProviderBase(std::move(name), options.autoDispose), _build(std::move(build)),
          _retry(std::move(options.retry))
    {}

    ZOverride overrideWithValue(T value) const
    {
        return ZOverride{this, [this, value](ZProviderContainer &container) {
                             return std::unique_ptr<ZProviderElementBase>(new detail::ZFunctionAsyncElement<T>(
                                 container, *this, _retry, [value](ZRef) { return ready(value); }));
                         }};
    }
    ZOverride overrideWith(Build build) const
    {
        return ZOverride{this, [this, build = std::move(build)](ZProviderContainer &container) {
                             return std::unique_ptr<ZProviderElementBase>(
                                 new detail::ZFunctionAsyncElement<T>(container, *this, _retry, build));
                         }};
    }

    std::unique_ptr<ZProviderElementBase> createElement(ZProviderContainer &container) const override
    {
        return std::make_unique<detail::ZFunctionAsyncElement<T>>(container, *this, _retry, _build);
    }

private:
    static QCoro::Task<T> ready(T value) { co_return value; }

    Build _build;
    ZRetry _retry;
};
