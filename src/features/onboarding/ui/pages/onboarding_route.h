#pragma once

#include "platform/router/route.h"

#include <functional>

class ZProviderContainer;
class ZRouterEngine;

// The route "/onboarding" with the onboarding wizard. The engine is handed over as a function because the route
// table is written before the engine that runs it exists; it is called only when the page is built.
ZRoute onboardingRoute(ZProviderContainer &container, std::function<ZRouterEngine &()> router);
