#pragma once

#include "platform/backend/auth_user.h"

#include <QByteArray>

#include <optional>

// A signed-in session: the tokens, their expiry and the user. The expiry is `expires_in` counted from the moment
// the session was received, on this machine's clock: the server's `exp` claim is a time on the server's clock, and
// a machine whose clock runs ahead of it would count a fresh session as expired. Only a session without
// `expires_in` (or one stored without the time it was received) takes the `exp` claim, else `expires_at`.
struct ZAuthSession {
    // A session counts as expired a margin before its real expiry, so that a request sent with it does not arrive
    // with a token that ran out on the way: this many seconds, or a third of the token's lifetime when that is
    // shorter (a token of 20 seconds is fresh for its first 13).
    static constexpr qint64 maxExpiryMarginSeconds = 30;

    QByteArray accessToken;
    QByteArray refreshToken;
    QString tokenType = QStringLiteral("bearer");
    qint64 expiresIn = 0;
    std::optional<qint64> expiresAt; // Unix seconds on this machine's clock
    std::optional<qint64> receivedAt; // Unix seconds on this machine's clock
    ZAuthUser user;

    // A session from a token response (needs `access_token` and a user), received at `receivedAtSeconds`;
    // nothing otherwise.
    static std::optional<ZAuthSession> fromJson(const nlohmann::json &json, qint64 receivedAtSeconds);
    // A session in the form kept in the secret store (toJson). One stored without `received_at` expires at its
    // token's `exp`, else at `expires_at`.
    static std::optional<ZAuthSession> fromStoredJson(const nlohmann::json &json);
    // The form kept in the secret store: the backend's own session shape, with `expires_at` on this machine's clock
    // and `received_at` beside it.
    nlohmann::json toJson() const;

    bool isExpired(qint64 nowSeconds) const;
    // The margin isExpired() keeps, in seconds: the smaller of maxExpiryMarginSeconds and a third of the lifetime
    // (the access token's `exp` less its `iat`, else `expiresIn`; the full margin when neither is known).
    qint64 expiryMarginSeconds() const;
    bool operator==(const ZAuthSession &other) const = default;
};
