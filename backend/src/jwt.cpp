/*
 * Builds HS256 tokens from JSON claims and checks them again. Both directions compute the HMAC
 * over the encoded `header.payload` text, so checking never has to reproduce the JSON byte for
 * byte. A check goes from the token's shape to its signature and then its expiry, and the caller's
 * `claims` change only on `ok`.
 */
#include "jwt.h"

#include "crypto.h"
#include "json_input.h"

namespace backend::jwt {

std::string sign(const nlohmann::ordered_json &claims, std::string_view secret)
{
    const std::string header = crypto::base64UrlEncode(R"({"alg":"HS256","typ":"JWT"})");
    // Nothing adds `exp` here: claims without a numeric one get signed, but verify() calls them
    // malformed. dump() throws on text that is not valid UTF-8.
    const std::string payload = crypto::base64UrlEncode(claims.dump());
    const std::string input = header + "." + payload;
    return input + "." + crypto::base64UrlEncode(crypto::hmacSha256(secret, input));
}

VerifyResult verify(std::string_view token, std::string_view secret, std::int64_t nowSeconds,
                    nlohmann::ordered_json &claims)
{
    const std::size_t first = token.find('.');
    const std::size_t second = first == std::string_view::npos ? first : token.find('.', first + 1);
    // Exactly two dots pass: `a.b` and `a.b.c.d` are both malformed.
    if (second == std::string_view::npos || token.find('.', second + 1) != std::string_view::npos) {
        return VerifyResult::malformed;
    }
    const auto header = crypto::base64UrlDecode(token.substr(0, first));
    const auto payload = crypto::base64UrlDecode(token.substr(first + 1, second - first - 1));
    const auto signature = crypto::base64UrlDecode(token.substr(second + 1));
    if (!header || !payload || !signature) {
        return VerifyResult::malformed;
    }
    const JsonInput headerJson = parseJsonInput(*header);
    if (!headerJson.value || !headerJson.value->is_object()) {
        return VerifyResult::malformed;
    }
    const auto alg = headerJson.value->find("alg");
    // Pinned, so that a token's own header cannot choose another algorithm.
    if (alg == headerJson.value->end() || !alg->is_string() || alg->get<std::string>() != "HS256") {
        return VerifyResult::malformed;
    }
    const std::string expected = crypto::hmacSha256(secret, token.substr(0, second));
    if (!crypto::constantTimeEquals(expected, *signature)) {
        return VerifyResult::badSignature;
    }
    // Claims are parsed only once the signature matches.
    JsonInput parsedInput = parseJsonInput(*payload);
    if (!parsedInput.value || !parsedInput.value->is_object() || !parsedInput.value->contains("exp")
        || !(*parsedInput.value)["exp"].is_number()) {
        return VerifyResult::malformed;
    }
    nlohmann::ordered_json parsed = std::move(*parsedInput.value);
    // The expiry second itself is too late: `exp` 1000 passes at 999 and fails at 1000.
    if (parsed["exp"].get<double>() <= static_cast<double>(nowSeconds)) {
        return VerifyResult::expired;
    }
    claims = std::move(parsed);
    return VerifyResult::ok;
}

} // namespace backend::jwt
