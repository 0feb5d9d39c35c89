#pragma once

#include "platform/backend/auth_session.h"

#include <optional>

// What an authentication call answered: a session (signed in), or only a user (for example a sign-up that waits
// for the e-mail confirmation), or neither.
struct ZAuthResponse {
    std::optional<ZAuthSession> session;
    std::optional<ZAuthUser> user;
};
