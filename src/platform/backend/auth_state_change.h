#pragma once

#include "platform/backend/auth_session.h"

#include <QString>

#include <optional>

enum class ZAuthChangeEvent {
    initialSession,
    signedIn,
    signedOut,
    tokenRefreshed,
    userUpdated,
    passwordRecovery
};

// One authentication event with the session that came with it (none after a sign-out or without a session).
struct ZAuthStateChange {
    ZAuthChangeEvent event = ZAuthChangeEvent::initialSession;
    std::optional<ZAuthSession> session;
    // A sign-out the owner did not ask for: the service refused to renew the session (its refresh token was
    // revoked, expired or already spent).
    bool sessionEnded = false;

    // "initialSession", "signedIn", ... (for logs and tests).
    static QString eventName(ZAuthChangeEvent event);
};
