/*
 * Turns a state into a fixed text with a switch that covers each enumerator.
 */
#include "features/authentication/domain/auth_state.h"

QString zAuthStateName(ZAuthState state)
{
    switch (state) {
    case ZAuthState::loading:
        return QStringLiteral("loading");
    case ZAuthState::authenticated:
        return QStringLiteral("authenticated");
    case ZAuthState::unauthenticated:
        return QStringLiteral("unauthenticated");
    case ZAuthState::passwordRecovery:
        return QStringLiteral("passwordRecovery");
    }
    // Reached only by a value outside the enumerators, such as a cast integer.
    return QStringLiteral("unknown");
}
