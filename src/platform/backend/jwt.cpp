/*
 * Splits a token at its dots, decodes the middle part from base64url and parses it as JSON. The
 * readers that take a token go through decodePayload() and decode it anew at each call, while
 * numericDate() works on an object already parsed. Malformed input gives an empty optional or an
 * empty string.
 */
#include "platform/backend/jwt.h"

namespace {

// An empty result does not tell an unreadable token from a claim that is absent, empty or not a
// string.
QString stringClaim(const QByteArray &token, const char *name)
{
    const auto payload = ZJwt::decodePayload(token);
    if (!payload)
        return {};
    const auto it = payload->find(name);
    if (it == payload->end() || !it->is_string())
        return {};
    return QString::fromStdString(it->get<std::string>());
}

} // namespace

std::optional<nlohmann::json> ZJwt::decodePayload(const QByteArray &token)
{
    const QList<QByteArray> parts = token.split('.');
    if (parts.size() != 3 || parts[1].isEmpty())
        return std::nullopt;
    const auto decoded =
        QByteArray::fromBase64Encoding(parts[1], QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals
                                                     | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    const QByteArray &text = decoded.decoded;
    // The `false` turns parse exceptions off: bad JSON comes back as a discarded value, caught
    // below.
    auto payload = nlohmann::json::parse(text.cbegin(), text.cend(), nullptr, false);
    if (payload.is_discarded() || !payload.is_object())
        return std::nullopt;
    return payload;
}

std::optional<qint64> ZJwt::expiry(const QByteArray &token)
{
    const auto payload = decodePayload(token);
    if (!payload)
        return std::nullopt;
    return numericDate(*payload, "exp");
}

std::optional<qint64> ZJwt::numericDate(const nlohmann::json &object, const char *name)
{
    const auto it = object.find(name);
    if (it == object.end())
        return std::nullopt;
    if (it->is_number_integer())
        return it->get<qint64>();
    // The cast cuts towards zero: 12.9 gives 12.
    if (it->is_number_float())
        return static_cast<qint64>(it->get<double>());
    return std::nullopt;
}

QString ZJwt::subject(const QByteArray &token) { return stringClaim(token, "sub"); }

QString ZJwt::email(const QByteArray &token) { return stringClaim(token, "email"); }
