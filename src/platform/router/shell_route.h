#pragma once

#include "platform/router/route.h"
#include "platform/router/router_state.h"

#include <functional>
#include <vector>

class QWidget;

// A frame around the pages of its routes. The builder runs once when the first of those pages is shown and
// gets the widget that hosts the pages (it places it into its own layout); the frame then stays while the pages
// inside it change, and goes when no page of the stack belongs to it any more. Its routes are top-level routes.
struct ZShellRoute {
    using Builder = std::function<QWidget *(const ZRouterState &state, QWidget *child)>;

    Builder builder;
    std::vector<ZRoute> routes;
};
