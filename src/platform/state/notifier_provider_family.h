/*
 * Turns each new argument into a notifier provider whose factory holds a copy of that argument, so
 * every rebuild constructs N from the same value.
 */
#pragma once

#include "platform/state/family.h"
#include "platform/state/notifier_provider.h"

// A family of notifier providers; each member's instances are made with N(arg).
template <typename N, typename Arg>
class ZNotifierProviderFamily final : public ZFamily<ZNotifierProvider<N>, Arg> {
public:
    explicit ZNotifierProviderFamily(QString name, ZProviderOptions options = {})
        : ZFamily<ZNotifierProvider<N>, Arg>(std::move(name), [options](const QString &member, const Arg &arg) {
              // All members share the options, but each has its own element and so its own state.
              return std::make_unique<ZNotifierProvider<N>>(member, options,
                                                            [arg] { return std::make_shared<N>(arg); });
          })
    {}
};
