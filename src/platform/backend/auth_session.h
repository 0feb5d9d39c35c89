#pragma once

#include "platform/backend/auth_user.h"

#include <QByteArray>

#include <optional>

// A signed-in session: the tokens, their expiry and the user. The expiry comes from the access token's `exp`
// claim, else from `expires_at`, else from `expires_in` counted from the time the session was received.
struct ZAuthSession {
    // A session counts as expired a margin before its real expiry, so that a request sent with it does not arrive
    // with a token that ran out on the way: this many seconds, or a third of the token's lifetime when that is
    // shorter (a token of 20 seconds is fresh for its first 13).
    static constexpr qint64 maxExpiryMarginSeconds = 30;

    QByteArray accessToken;
    QByteArray refreshToken;
    QString tokenType = QStringLiteral("bearer");
    qint64 expiresIn = 0;
    std::optional<qint64> expiresAt; // Unix seconds
    ZAuthUser user;

    // A session from a token response (needs `access_token` and a user); nothing otherwise. `nowSeconds` is used
    // only when the response carries neither an `exp` claim nor `expires_at`.
    static std::optional<ZAuthSession> fromJson(const nlohmann::json &json, qint64 nowSeconds);
    // The form kept in the secret store (the backend's own session shape).
    nlohmann::json toJson() const;

    bool isExpired(qint64 nowSeconds) const;
    // The margin isExpired() keeps, in seconds: the smaller of maxExpiryMarginSeconds and a third of the lifetime
    // (the access token's `exp` less its `iat`, else `expiresIn`; the full margin when neither is known).
    qint64 expiryMarginSeconds() const;
    bool operator==(const ZAuthSession &other) const = default;
};
