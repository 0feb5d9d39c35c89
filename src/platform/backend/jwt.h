#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

// Reads the claims of a JSON web token. The signature is not verified: the backend checks its own tokens, the
// client only needs the user id, the expiry and the e-mail address.
class ZJwt {
public:
    // The payload object, or nothing when the token is not three base64url parts with a JSON object in the middle.
    static std::optional<nlohmann::json> decodePayload(const QByteArray &token);
    static std::optional<qint64> expiry(const QByteArray &token); // `exp`, Unix seconds
    static QString subject(const QByteArray &token); // `sub`, empty when absent
    static QString email(const QByteArray &token); // `email`, empty when absent
    // A whole number of seconds (a JWT "NumericDate") stored under `name` in a JSON object; fractions are cut.
    static std::optional<qint64> numericDate(const nlohmann::json &object, const char *name);
};
