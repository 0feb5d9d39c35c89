#pragma once

#include <QString>

// The application's signed-in state. `passwordRecovery`: the user came through a password-recovery link and must
// set a new password before anything else.
enum class ZAuthState {
    loading,
    authenticated,
    unauthenticated,
    passwordRecovery
};

// "loading", "authenticated", "unauthenticated", "passwordRecovery".
QString zAuthStateName(ZAuthState state);
