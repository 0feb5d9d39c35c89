#include "features/app/ui/router/router_refresh_notifier.h"

#include "features/authentication/domain/auth_notifier.h"
#include "features/restaurant/domain/restaurant_notifier.h"
#include "platform/errors/z_exception.h"
#include "platform/state/provider_container.h"
#include "providers/container.h"

RouterRefreshNotifier::RouterRefreshNotifier(QObject *parent) : QObject(parent)
{
    ZProviderContainer *container = appContainer();
    if (!container)
        throw ZStateError(QStringLiteral("RouterRefreshNotifier needs the application's provider container"));
    _authSubscription = container->listen(authNotifierProvider, [this](const auto &, const auto &) { Q_EMIT changed(); });
    _restaurantSubscription =
        container->listen(restaurantNotifierProvider, [this](const auto &, const auto &) { Q_EMIT changed(); });
}

RouterRefreshNotifier::~RouterRefreshNotifier()
{
    dispose();
}

void RouterRefreshNotifier::dispose()
{
    _authSubscription.close();
    _restaurantSubscription.close();
}
