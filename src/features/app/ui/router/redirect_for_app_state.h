#pragma once

#include "features/authentication/domain/auth_state.h"
#include "features/restaurant/domain/restaurant_model.h"
#include "platform/state/async_value.h"

#include <QString>

#include <optional>

// The active restaurant as the redirect sees it: loading, failed, or loaded with or without a restaurant.
using ZActiveRestaurantState = ZAsyncValue<std::optional<RestaurantModel>>;

// The application's redirect rule. `location` is the matched path of the requested location (no query, no
// fragment). Returns the location to go to instead, or none to stay:
// - the e-mail change and account deletion links stay in every state;
// - password recovery keeps the user on "/password-reset/update";
// - signed out, only the account pages ("/login", "/register", "/verify-email", "/password-reset...") are open;
// - signed in, the account pages (but the password update) lead to "/" or, without a restaurant, "/onboarding";
//   without a restaurant every page but onboarding and the password update leads to "/onboarding".
// While the authentication state is loading nothing redirects.
std::optional<QString> redirectForAppState(ZAuthState authState, const QString &location,
                                           const ZActiveRestaurantState &restaurantState);
