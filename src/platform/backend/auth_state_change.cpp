/*
 * Turns each authentication event into a fixed text equal to its enumerator's name, through a
 * switch with no default so that a compiler can warn about an enumerator left out.
 */
#include "platform/backend/auth_state_change.h"

QString ZAuthStateChange::eventName(ZAuthChangeEvent event)
{
    switch (event) {
    case ZAuthChangeEvent::initialSession:
        return QStringLiteral("initialSession");
    case ZAuthChangeEvent::signedIn:
        return QStringLiteral("signedIn");
    case ZAuthChangeEvent::signedOut:
        return QStringLiteral("signedOut");
    case ZAuthChangeEvent::tokenRefreshed:
        return QStringLiteral("tokenRefreshed");
    case ZAuthChangeEvent::userUpdated:
        return QStringLiteral("userUpdated");
    case ZAuthChangeEvent::passwordRecovery:
        return QStringLiteral("passwordRecovery");
    }
    // Reached only by a value outside the enumerators.
    return QStringLiteral("unknown");
}
