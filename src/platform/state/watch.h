#pragma once

#include "platform/state/provider_container.h"
#include "platform/state/subscription.h"

#include <QObject>

// Binds a widget (any QObject) to a provider: holds the subscription as a child of the widget, so it closes
// when the widget is destroyed. Delete it to unbind earlier.
class ZWatch final : public QObject {
public:
    ZWatch(QObject *context, ZSubscription subscription);
    ~ZWatch() override;
    void close() { _subscription.close(); }
    bool isClosed() const { return _subscription.isClosed(); }

private:
    ZSubscription _subscription;
};

// Calls `callback(state)` with the provider's current state at once (unless options say otherwise) and on
// every change until `context` is destroyed.
//
//     zWatch(this, *appContainer, restaurantNotifierProvider, [this](const ZAsyncValue<Restaurant> &s) { show(s); });
template <typename P, typename Callback>
ZWatch *zWatch(QObject *context, ZProviderContainer &container, const P &provider, Callback callback,
               ZListenOptions options = {.fireImmediately = true})
{
    using S = typename P::State;
    auto subscription = container.listen(
        provider, [callback = std::move(callback)](const std::optional<S> &, const S &next) { callback(next); },
        options);
    return new ZWatch(context, std::move(subscription));
}
