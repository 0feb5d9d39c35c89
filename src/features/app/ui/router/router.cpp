/*
 * Owns the navigation engine and ties it to application state. Creating a ZRouter sets up the
 * refresh notifier and then the engine; the engine asks redirect() about a location, and the
 * notifier's signal makes it ask again. redirect() gathers the current states from the
 * process-wide container, logs them and leaves the decision to redirectForAppState. Followed app
 * links enter through the navigator override and end in the same engine.
 */
#include "features/app/ui/router/router.h"

#include "features/app/domain/app_link_notifier.h"
#include "features/app/ui/router/app_routes.h"
#include "features/app/ui/router/router_refresh_notifier.h"
#include "features/authentication/domain/auth_notifier.h"
#include "features/restaurant/domain/restaurant_notifier.h"
#include "platform/errors/z_exception.h"
#include "platform/router/router_engine.h"
#include "platform/state/provider_container.h"
#include "providers/container.h"
#include "providers/data_providers.h"
#include "utils/quenlar_logger.h"

namespace {

// Reading creates the holder when it does not exist yet; the redirect never waits for its load.
ZActiveRestaurantState activeRestaurantState(ZProviderContainer &container)
{
    return container.read(restaurantNotifierProvider);
}

} // namespace

const ZProvider<std::shared_ptr<ZRouter>> routerProvider{
    QStringLiteral("routerProvider"), [](ZRef &ref) { return std::make_shared<ZRouter>(ref.read(loggerProvider)); }};

ZOverride appLinkNavigatorThroughRouter()
{
    return appLinkNavigatorProvider.overrideWith([](ZRef &ref) -> std::function<void(const QString &)> {
        // The container is captured and the router looked up on each call, so installing the
        // override does not create the router; the first followed link does if nothing else has.
        ZProviderContainer *container = &ref.container();
        return [container](const QString &location) { container->read(routerProvider)->router().go(location); };
    });
}

ZRouter::ZRouter(std::shared_ptr<QuenlarLogger> logger, QObject *parent)
    : QObject(parent), _logger(std::move(logger)), _refreshNotifier(nullptr), _router(nullptr)
{
    _logger->d(QStringLiteral("ZRouter: creating the router"));
    // Comes before _createRouter(), which dereferences appContainer() unchecked: this constructor
    // throws when there is no container.
    _refreshNotifier = new RouterRefreshNotifier(this);
    _router = _createRouter();
    connect(_refreshNotifier, &RouterRefreshNotifier::changed, _router, &ZRouterEngine::refresh);
}

// The notifier is a child and is deleted only later, in the QObject destructor. Disposing it first
// closes its subscriptions while this object is still whole.
ZRouter::~ZRouter() { _refreshNotifier->dispose(); }

void ZRouter::start(const std::optional<QString> &platformStartRoute)
{
    // A link followed before start() has already filled the stack, and its page must not be
    // replaced.
    if (_router->stack().empty())
        _router->go(initialLocation(platformStartRoute));
}

QString ZRouter::initialLocation(const std::optional<QString> &platformStartRoute)
{
    // "/email-change" is kept as given, while none, an empty string and "/" all become "/login".
    if (platformStartRoute && !platformStartRoute->isEmpty() && *platformStartRoute != QLatin1String("/"))
        return *platformStartRoute;
    return QStringLiteral("/login");
}

ZRouterEngine *ZRouter::_createRouter()
{
    ZProviderContainer &container = *appContainer();
    ZRouterConfig config;
    // Captures this and reads _router at call time, since the member is still null while the table
    // is built.
    config.routes = buildAppRoutes(container, [this] { return _router; });
    // Without a start route (start() names the one of the link the program was started with) the router starts at
    // the sign-in page.
    config.initialLocation = initialLocation(std::nullopt);
    config.redirect = [this](const ZRouterState &state) { return redirect(state.matchedLocation); };
    config.redirectLimit = kRedirectLimit;
    return new ZRouterEngine(std::move(config), this);
}

std::optional<QString> ZRouter::redirect(const QString &matchedLocation) const
{
    _logger->d(QStringLiteral("ZRouter.redirect: location=") + matchedLocation);
    ZProviderContainer *container = appContainer();
    if (!container) {
        _logger->d(QStringLiteral("ZRouter.redirect: no container yet, staying"));
        return std::nullopt;
    }
    const ZAuthState authState = container->read(authNotifierProvider);
    const ZActiveRestaurantState restaurantState = activeRestaurantState(*container);
    _logger->d(QStringLiteral("ZRouter.redirect: authState=") + zAuthStateName(authState));
    // Logged only when signed in, as the restaurant does not influence the redirect in the other
    // states.
    if (authState == ZAuthState::authenticated && restaurantState.hasError())
        _logger->e(QStringLiteral("ZRouter.redirect: restaurant lookup failed"), restaurantState.error(),
                   restaurantState.stackTrace());
    const std::optional<QString> target = redirectForAppState(authState, matchedLocation, restaurantState);
    if (target)
        _logger->d(QStringLiteral("ZRouter.redirect: -> ") + *target);
    else
        _logger->d(QStringLiteral("ZRouter.redirect: staying"));
    return target;
}

#include "moc_router.cpp"
