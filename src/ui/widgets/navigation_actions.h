#pragma once

#include "features/authentication/domain/auth_state.h"

#include <QString>

class ZRouterEngine;

// Navigation for pages that may be opened from inside the application or straight from a link.

// Pops the current page when there is one below it, otherwise goes to `location`.
void popOrGo(ZRouterEngine &router, const QString &location);

// Leaves an account page: popOrGo to "/settings/account" when the user is signed in and the account was not
// deleted, otherwise to "/login". Read the authentication state at the moment of leaving.
void exitAccountAction(ZRouterEngine &router, ZAuthState authState, bool accountWasDeleted = false);
