#include "features/app/ui/router/router_refresh_notifier.h"

#include "features/authentication/domain/auth_notifier.h"
#include "features/restaurant/domain/restaurant_notifier.h"
#include "platform/async/next_turn.h"
#include "platform/errors/z_exception.h"
#include "platform/state/provider_container.h"
#include "providers/container.h"

RouterRefreshNotifier::RouterRefreshNotifier(QObject *parent) : QObject(parent)
{
    ZProviderContainer *container = appContainer();
    if (!container)
        throw ZStateError(QStringLiteral("RouterRefreshNotifier needs the application's provider container"));
    _authSubscription =
        container->listen(authNotifierProvider, [this](const auto &, const auto &) { scheduleChanged(); });
    _restaurantSubscription =
        container->listen(restaurantNotifierProvider, [this](const auto &, const auto &) { scheduleChanged(); });
}

void RouterRefreshNotifier::scheduleChanged()
{
    // The listeners run while a provider is being built; the redirect reads those providers, so it runs on the next
    // turn, once for all the changes of this one.
    if (_pending)
        return;
    _pending = true;
    runOnNextTurn(this, [this] {
        _pending = false;
        if (!_disposed)
            Q_EMIT changed();
    });
}

RouterRefreshNotifier::~RouterRefreshNotifier() { dispose(); }

void RouterRefreshNotifier::dispose()
{
    _disposed = true;
    _authSubscription.close();
    _restaurantSubscription.close();
}

#include "moc_router_refresh_notifier.cpp"
