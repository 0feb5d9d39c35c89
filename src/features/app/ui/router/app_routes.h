#pragma once

#include "platform/router/router_config.h"

#include <functional>
#include <vector>

class ZProviderContainer;
class ZRouterEngine;

// The application's route table, in the order the router matches it: the account pages first, then the shell
// route with the main sections nested below "/". Every route builds its page from `container` and the router that
// `router` returns once it exists. Routes join here when their pages do; none points at a stand-in page.
std::vector<ZRouteNode> buildAppRoutes(ZProviderContainer &container, std::function<ZRouterEngine *()> router);
