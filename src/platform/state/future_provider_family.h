#pragma once

#include "platform/state/family.h"
#include "platform/state/future_provider.h"

// A family of future providers: build(ref, arg), a coroutine function taking both by value.
template <typename T, typename Arg>
class ZFutureProviderFamily final : public ZFamily<ZFutureProvider<T>, Arg> {
public:
    using Build = std::function<QCoro::Task<T>(ZRef, Arg)>;
    ZFutureProviderFamily(QString name, Build build, ZAsyncProviderOptions options = {})
        : ZFamily<ZFutureProvider<T>, Arg>(std::move(name), [build, options](const QString &member, const Arg &arg) {
              return std::make_unique<ZFutureProvider<T>>(
                  member, [build, arg](ZRef ref) { return build(ref, arg); }, options);
          })
    {}
};
