#pragma once

#include "platform/state/async_notifier_provider.h"
#include "platform/state/family.h"

// A family of async notifier providers; each member's instances are made with N(arg).
//
//     class DetailNotifier : public ZAsyncNotifier<Detail> { public: explicit DetailNotifier(QString id); ... };
//     inline const ZAsyncNotifierProviderFamily<DetailNotifier, QString> detailProvider{
//         "detailProvider", {.autoDispose = true}};
//     container.watch... detailProvider(id)
template <typename N, typename Arg>
class ZAsyncNotifierProviderFamily final : public ZFamily<ZAsyncNotifierProvider<N>, Arg> {
public:
    explicit ZAsyncNotifierProviderFamily(QString name, ZAsyncProviderOptions options = {})
        : ZFamily<ZAsyncNotifierProvider<N>, Arg>(std::move(name), [options](const QString &member, const Arg &arg) {
              return std::make_unique<ZAsyncNotifierProvider<N>>(member, options,
                                                                 [arg] { return std::make_shared<N>(arg); });
          })
    {}
};
