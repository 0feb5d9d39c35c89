#pragma once

#include "platform/router/route.h"

#include <functional>

class ZProviderContainer;
class ZRouterEngine;

// "feedback" below the shell's home: the feed, with its child ":id" that shows the feed with that feedback
// selected from a window width of 960 px on, and the detail page below it.
ZRoute feedbackRoute(ZProviderContainer &container, std::function<ZRouterEngine *()> router);
