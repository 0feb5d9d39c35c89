/*
 * Decides, from the authentication state, the path and the active restaurant, whether a navigation
 * goes ahead or is sent elsewhere. It is a pure function of its arguments, so the same inputs give
 * the same answer and the caller may run it as often as it likes. The checks go from the strongest
 * rule to the weakest, and their order matters.
 */
#include "features/app/ui/router/redirect_for_app_state.h"

namespace {

const QString passwordUpdateRoute = QStringLiteral("/password-reset/update");

bool isAccountRoute(const QString &location)
{
    // The prefix test also matches "/password-reset/update", so that page counts as an account
    // page here; the signed-in branch takes it out again.
    return location == QLatin1String("/login") || location == QLatin1String("/register")
           || location == QLatin1String("/verify-email") || location.startsWith(QLatin1String("/password-reset"));
}

// Links from e-mails that must open whatever the signed-in state is.
bool isEmailActionRoute(const QString &location)
{
    return location.startsWith(QLatin1String("/verify-delete-account"))
           || location.startsWith(QLatin1String("/link-sign-in")) || location.startsWith(QLatin1String("/email-change"))
           || location.startsWith(QLatin1String("/complete-email-change"));
}

} // namespace

std::optional<QString> redirectForAppState(ZAuthState authState, const QString &location,
                                           const ZActiveRestaurantState &restaurantState)
{
    // Must come before the switch, or password recovery and the signed-out state would redirect
    // these links.
    if (isEmailActionRoute(location))
        return std::nullopt;

    const bool accountRoute = isAccountRoute(location);
    const bool passwordUpdate = location == passwordUpdateRoute;
    switch (authState) {
    case ZAuthState::passwordRecovery:
        return passwordUpdate ? std::nullopt : std::optional<QString>(passwordUpdateRoute);
    case ZAuthState::unauthenticated:
        return accountRoute ? std::nullopt : std::optional<QString>(QStringLiteral("/login"));
    case ZAuthState::loading:
        return std::nullopt;
    case ZAuthState::authenticated:
        break;
    }

    // From here on the user is signed in.
    const bool leavesAccountRoute = accountRoute && !passwordUpdate;
    // A reload counts as loading even while it still shows the previous value or error.
    if (restaurantState.isLoading() || restaurantState.hasError()) {
        return leavesAccountRoute ? std::optional<QString>(QStringLiteral("/")) : std::nullopt;
    }
    const bool hasRestaurant = restaurantState.hasValue() && restaurantState.value().has_value();
    if (leavesAccountRoute)
        return hasRestaurant ? QStringLiteral("/") : QStringLiteral("/onboarding");
    // "/qr-codes" without a restaurant goes to "/onboarding", which itself stays; without that
    // exception the redirect would keep naming its own location.
    if (!hasRestaurant && !passwordUpdate && !location.startsWith(QLatin1String("/onboarding")))
        return QStringLiteral("/onboarding");
    return std::nullopt;
}
