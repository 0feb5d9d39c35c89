#pragma once

#include "platform/router/route.h"

#include <functional>
#include <vector>

class ZProviderContainer;
class ZRouterEngine;

// The routes of the account pages that e-mail links open: "/password-reset" (the request), "/password-reset/update"
// (the recovery link, a route of its own), "/email-change", "/complete-email-change", "/verify-delete-account" and
// "/link-sign-in" (a link that signs in, waiting for the owner). Each builder makes its page from the container and
// the router that `router` returns when the page is built.
std::vector<ZRoute> accountLinkRoutes(ZProviderContainer &container, std::function<ZRouterEngine *()> router);
