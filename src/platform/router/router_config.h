#pragma once

#include "platform/layout/width_watcher.h"
#include "platform/router/route.h"
#include "platform/router/router_state.h"
#include "platform/router/shell_route.h"

#include <QString>

#include <functional>
#include <optional>
#include <variant>
#include <vector>

class QWidget;

using ZRouteNode = std::variant<ZRoute, ZShellRoute>;

// Everything the router engine is given once, at creation.
struct ZRouterConfig {
    // Top-level routes and shell routes, matched in this order (the first full match wins).
    std::vector<ZRouteNode> routes;
    // Where start() navigates.
    QString initialLocation = QStringLiteral("/");
    // Runs before every go, push and initial navigation with the state of the requested page (for a location that
    // matches no route: its path as matchedLocation, its query, no route pattern), and for the current location on
    // every refresh, the error page's included. A location sends the navigation there (as go); none lets it
    // through. It must not navigate itself.
    std::function<std::optional<QString>(const ZRouterState &state)> redirect;
    // How many redirects may follow one another in one navigation before the error page shows instead.
    int redirectLimit = 5;
    // Host widths (logical pixels) at which width-dependent pages are rebuilt.
    std::vector<int> breakpoints{ZWidthWatcher::kWideFrom};
    // Builds the page for unmatched locations and failed redirects; the router has its own when this is empty.
    std::function<QWidget *(const ZRouterState &state)> errorBuilder;
};
