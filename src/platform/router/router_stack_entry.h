#pragma once

#include "platform/router/router_state.h"

#include <QtGlobal>

#include <memory>

struct ZPushedPage;
struct ZRoute;
struct ZShellRoute;

// One page of the router's stack.
struct ZRouterStackEntry {
    // Unique per page built; an entry kept across a navigation keeps its id (and so its widget).
    quint64 id = 0;
    ZRouterState state;
    // The route that builds the page; none for the error page and for pushed pages.
    const ZRoute *route = nullptr;
    // The shell route that frames the page, if any.
    const ZShellRoute *shell = nullptr;
    // The page pushed with a builder of its own (pushPage) instead of a route.
    std::shared_ptr<ZPushedPage> pushed;

    bool isError() const { return route == nullptr && !pushed; }
};
