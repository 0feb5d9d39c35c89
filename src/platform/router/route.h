#pragma once

#include "platform/router/router_state.h"

#include <QString>

#include <functional>
#include <vector>

class QWidget;

// One route of the route tree. Top-level paths are absolute ("/feedback"); children are relative to their
// parent ("restaurants", ":id", "help/app-info"). A segment written ":name" matches any non-empty segment and
// becomes the path parameter "name". The builder returns a new page widget; the router view owns it.
struct ZRoute {
    using Builder = std::function<QWidget *(const ZRouterState &state)>;

    QString path;
    Builder builder;
    std::vector<ZRoute> children;
    // The builder picks its page by the host width: the page is rebuilt whenever the width crosses one of the
    // router's breakpoints, while the location stays.
    bool widthDependent = false;
    // Shows another query of the page's location on the page already built: with it, a location that differs
    // from the page's only in its query keeps the page (its widgets, scroll positions and focus) and tells it the
    // new state; without it, every location builds a page of its own. It gives false when the page built cannot
    // show that state (a page of another kind for the same route): the page is then built anew.
    std::function<bool(QWidget *page, const ZRouterState &state)> update;
    // With `update`: a location of this route with other path parameters (another id) is shown on the page
    // already built too.
    bool updatesPathParameters = false;
    // With `update`: the page shown for the location left, of another route (a child route that draws this
    // route's page on a wide window), is kept for this route's location when `update` takes it.
    bool takesOverShownPage = false;
};
