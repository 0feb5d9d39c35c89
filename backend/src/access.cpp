/*
 * Works out who is calling from two request values: the apikey, compared with the two configured
 * keys, and the bearer token, which is one of those keys or a signed JWT. resolveBearer turns the
 * token into a kind and a Caller without a database query, so a user result speaks only for
 * signature, expiry and claims. Code that needs a session that still exists has to pass that
 * Caller on to sessionIsLive.
 */
#include "access.h"

#include "crypto.h"
#include "jwt.h"

#include <optional>

namespace backend {

KeyCheck checkApiKey(const BackendContext &context, const std::string &apikey)
{
    if (apikey.empty()) {
        return KeyCheck::missing;
    }
    if (crypto::constantTimeEquals(apikey, context.settings.anonKey)
        || crypto::constantTimeEquals(apikey, context.settings.serviceKey)) {
        return KeyCheck::ok;
    }
    return KeyCheck::invalid;
}

bool sessionIsLive(BackendContext &context, const Caller &caller)
{
    // Both ids must match the same row, so a token that pairs a session with a different user
    // counts as not live.
    return !context.db->query("SELECT 1 FROM sessions WHERE id = ? AND user_id = ?", {caller.sessionId, caller.userId})
                .empty();
}

Caller callerFromKey(const BackendContext &context, const std::string &apikey)
{
    Caller caller;
    // An unknown key also gets the anon role here; rejecting it is the job of checkApiKey.
    caller.role =
        crypto::constantTimeEquals(apikey, context.settings.serviceKey) ? Caller::Role::service : Caller::Role::anon;
    return caller;
}

BearerResult resolveBearer(const BackendContext &context, const std::string &authorization)
{
    BearerResult result;
    std::string token = authorization;
    // Two spellings of the scheme are accepted: `BEARER x` or a bare token is malformed, while an
    // empty header falls through to the kind none.
    if (token.size() >= 7 && (token.compare(0, 7, "Bearer ") == 0 || token.compare(0, 7, "bearer ") == 0)) {
        token = token.substr(7);
    } else if (!token.empty()) {
        result.kind = BearerResult::Kind::malformed;
        return result;
    }
    while (!token.empty() && token.front() == ' ') {
        token.erase(token.begin());
    }
    if (token.empty()) {
        return result;
    }
    if (crypto::constantTimeEquals(token, context.settings.anonKey)) {
        result.kind = BearerResult::Kind::anonKey;
        result.caller.role = Caller::Role::anon;
        return result;
    }
    if (crypto::constantTimeEquals(token, context.settings.serviceKey)) {
        result.kind = BearerResult::Kind::serviceKey;
        result.caller.role = Caller::Role::service;
        return result;
    }
    nlohmann::ordered_json claims;
    switch (jwt::verify(token, context.settings.jwtSecret, context.nowSeconds(), claims)) {
    case jwt::VerifyResult::malformed:
        result.kind = BearerResult::Kind::malformed;
        return result;
    case jwt::VerifyResult::badSignature:
        result.kind = BearerResult::Kind::badSignature;
        return result;
    case jwt::VerifyResult::expired:
        result.kind = BearerResult::Kind::expired;
        return result;
    case jwt::VerifyResult::ok:
        break;
    }
    // Claims of the wrong type make the token unusable, as a token that cannot be read.
    const auto textClaim = [&claims](const char *name) -> std::optional<std::string> {
        const auto it = claims.find(name);
        if (it == claims.end()) {
            // An absent claim reads as empty text; nullopt is kept for a claim that is present but
            // not a string.
            return std::string();
        }
        return it->is_string() ? std::optional(it->get<std::string>()) : std::nullopt;
    };
    const auto roleClaim = textClaim("role");
    const auto sessionClaim = textClaim("session_id");
    if (!roleClaim || !sessionClaim) {
        result.kind = BearerResult::Kind::malformed;
        return result;
    }
    const std::string role = *roleClaim;
    if (role == "service_role") {
        result.kind = BearerResult::Kind::serviceKey;
        result.caller.role = Caller::Role::service;
        return result;
    }
    // A signed token with role `anon` gives anonKey; an unknown role, or `authenticated` without a
    // text `sub`, gives malformed.
    if (role != "authenticated" || !claims.contains("sub") || !claims["sub"].is_string()) {
        result.kind = role == "anon" ? BearerResult::Kind::anonKey : BearerResult::Kind::malformed;
        result.caller.role = Caller::Role::anon;
        return result;
    }
    result.kind = BearerResult::Kind::user;
    result.caller.role = Caller::Role::authenticated;
    result.caller.userId = claims["sub"].get<std::string>();
    result.caller.sessionId = *sessionClaim;
    result.caller.claims = claims;
    return result;
}

} // namespace backend
