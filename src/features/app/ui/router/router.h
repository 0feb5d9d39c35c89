#pragma once

#include "features/app/ui/router/redirect_for_app_state.h"
#include "platform/router/router_config.h"
#include "platform/state/override.h"
#include "platform/state/provider.h"

#include <QObject>

#include <memory>
#include <optional>

class QuenlarLogger;
class RouterRefreshNotifier;
class ZProviderContainer;
class ZRouterEngine;

// The application's router: the route table of buildAppRoutes, the redirect rule of redirectForAppState run before
// every navigation, and a refresh signal that runs it again whenever the signed-in state or the active restaurant
// changes. It starts at "/login", or at the platform's start route; at most five redirects follow one another. It reads
// the process-wide container (appContainer()), which must be set before it is created.
class ZRouter : public QObject {
    Q_OBJECT
public:
    static constexpr int kRedirectLimit = 5;

    // Fails with ZStateError when the process-wide container is not set.
    explicit ZRouter(std::shared_ptr<QuenlarLogger> logger, QObject *parent = nullptr);
    ~ZRouter() override;

    ZRouterEngine &router() const { return *_router; }
    // Navigates to the start location (initialLocation of `platformStartRoute`) unless a navigation happened already.
    void start(const std::optional<QString> &platformStartRoute = std::nullopt);

    // The redirect hook: what the router does instead of showing `matchedLocation` in the current state.
    std::optional<QString> redirect(const QString &matchedLocation) const;
    // The start location: "/login", or the platform's start route when that is not "/".
    static QString initialLocation(const std::optional<QString> &platformStartRoute);

private:
    ZRouterEngine *_createRouter();

    std::shared_ptr<QuenlarLogger> _logger;
    RouterRefreshNotifier *_refreshNotifier;
    ZRouterEngine *_router;
};

// One ZRouter per container, living as long as the container.
extern const ZProvider<std::shared_ptr<ZRouter>> routerProvider;

// The override that makes followed app links go to their route through routerProvider's router.
ZOverride appLinkNavigatorThroughRouter();
