/*
 * Chooses where leaving a page leads. The location is only a fallback: with a page below,
 * exitAccountAction pops to it whatever the sign-in state.
 */
#include "ui/widgets/navigation_actions.h"

#include "platform/router/router_engine.h"

void popOrGo(ZRouterEngine &router, const QString &location)
{
    if (router.canPop())
        router.pop();
    else
        router.go(location);
}

void exitAccountAction(ZRouterEngine &router, ZAuthState authState, bool accountWasDeleted)
{
    const bool backToSettings = !accountWasDeleted && authState == ZAuthState::authenticated;
    popOrGo(router, backToSettings ? QStringLiteral("/settings/account") : QStringLiteral("/login"));
}
