#pragma once

#include "platform/router/route.h"

#include <functional>

class ZProviderContainer;
class ZRouterEngine;

// "insights" below the shell's home: the list of summaries, with its child ":id" that shows the list beside that
// summary from a window width of 960 px on (another summary selected there is shown on the same page), and the
// summary's own page below it.
ZRoute insightsRoute(ZProviderContainer &container, std::function<ZRouterEngine *()> router);
