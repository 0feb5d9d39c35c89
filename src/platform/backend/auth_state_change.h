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

    // "initialSession", "signedIn", ... (for logs and tests).
    static QString eventName(ZAuthChangeEvent event);
};
