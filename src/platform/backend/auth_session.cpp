/*
 * Converts sessions between JSON and ZAuthSession and decides when one counts as expired. Service
 * answers and stored copies go through the same parser and differ only in where the receipt time
 * comes from. toJson writes that time along with the lifetime, so a restored session gets the same
 * expiry again.
 */
#include "platform/backend/auth_session.h"

#include "platform/backend/jwt.h"

#include <algorithm>

namespace {

// A missing or non-string member gives an empty array, since get<std::string>() would throw on a
// JSON null.
QByteArray stringMember(const nlohmann::json &json, const char *name)
{
    const auto it = json.find(name);
    if (it == json.end() || !it->is_string())
        return {};
    return QByteArray::fromStdString(it->get<std::string>());
}

// An access token and a readable user are required; a missing refresh token or type is tolerated.
std::optional<ZAuthSession> parseSession(const nlohmann::json &json, std::optional<qint64> receivedAtSeconds)
{
    if (!json.is_object())
        return std::nullopt;
    ZAuthSession session;
    session.accessToken = stringMember(json, "access_token");
    if (session.accessToken.isEmpty())
        return std::nullopt;
    const auto user = json.find("user");
    if (user == json.end())
        return std::nullopt;
    auto parsedUser = ZAuthUser::fromJson(*user);
    if (!parsedUser)
        return std::nullopt;
    session.user = std::move(*parsedUser);
    session.refreshToken = stringMember(json, "refresh_token");
    if (const auto type = stringMember(json, "token_type"); !type.isEmpty())
        session.tokenType = QString::fromUtf8(type);
    const std::optional<qint64> expiresIn = ZJwt::numericDate(json, "expires_in");
    session.expiresIn = expiresIn.value_or(0);
    // Counting from receipt keeps the expiry on the caller's clock, even if the server's differs:
    // received at 1000 with expires_in 3600 gives 4600.
    if (expiresIn && receivedAtSeconds) {
        session.receivedAt = receivedAtSeconds;
        session.expiresAt = *receivedAtSeconds + *expiresIn;
        return session;
    }
    session.expiresAt = ZJwt::expiry(session.accessToken);
    if (!session.expiresAt)
        session.expiresAt = ZJwt::numericDate(json, "expires_at");
    return session;
}

} // namespace

std::optional<ZAuthSession> ZAuthSession::fromJson(const nlohmann::json &json, qint64 receivedAtSeconds)
{
    return parseSession(json, receivedAtSeconds);
}

std::optional<ZAuthSession> ZAuthSession::fromStoredJson(const nlohmann::json &json)
{
    // Checked here because this argument is evaluated before parseSession can reject a non-object.
    return parseSession(json, json.is_object() ? ZJwt::numericDate(json, "received_at") : std::nullopt);
}

nlohmann::json ZAuthSession::toJson() const
{
    nlohmann::json json = nlohmann::json::object();
    json["access_token"] = accessToken.toStdString();
    json["token_type"] = tokenType.toStdString();
    json["expires_in"] = expiresIn;
    if (expiresAt)
        json["expires_at"] = *expiresAt;
    if (receivedAt)
        json["received_at"] = *receivedAt;
    json["refresh_token"] = refreshToken.toStdString();
    json["user"] = user.raw;
    return json;
}

// Without a known expiry the session never counts as expired. With expiresAt 4600 and a margin of
// 60, it does from 4540 on.
bool ZAuthSession::isExpired(qint64 nowSeconds) const
{
    if (!expiresAt)
        return false;
    return nowSeconds + expiryMarginSeconds() >= *expiresAt;
}

// The token's own iat and exp take precedence over expiresIn. Taking at most a third of the
// lifetime keeps a short-lived token from counting as expired on arrival: 90 seconds give at most
// 30.
qint64 ZAuthSession::expiryMarginSeconds() const
{
    qint64 lifetime = expiresIn;
    if (const std::optional<nlohmann::json> claims = ZJwt::decodePayload(accessToken)) {
        const std::optional<qint64> issuedAt = ZJwt::numericDate(*claims, "iat");
        const std::optional<qint64> expiry = ZJwt::numericDate(*claims, "exp");
        if (issuedAt && expiry && *expiry > *issuedAt)
            lifetime = *expiry - *issuedAt;
    }
    if (lifetime <= 0)
        return maxExpiryMarginSeconds;
    return std::min(maxExpiryMarginSeconds, lifetime / 3);
}
