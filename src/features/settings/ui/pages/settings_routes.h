#pragma once

#include "platform/router/route.h"

#include <functional>

class ZProviderContainer;
class ZRouterEngine;

// The settings area below the shell's "/": "settings" (the hub) with its children "restaurants",
// "notifications", "preferences", "account" and "help", which has the child "app-info". Each builds its page from
// `container` and the router that `router` returns.
ZRoute settingsRoute(ZProviderContainer &container, std::function<ZRouterEngine *()> router);
