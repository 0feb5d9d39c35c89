#pragma once

#include "caller.h"
#include "context.h"

#include <string>

namespace backend {

enum class KeyCheck {
    ok,
    missing,
    invalid
};

// The apikey header must be the anonymous or the service key.
KeyCheck checkApiKey(const BackendContext &context, const std::string &apikey);

struct BearerResult {
    enum class Kind {
        none,
        anonKey,
        serviceKey,
        user,
        malformed,
        badSignature,
        expired
    };
    Kind kind = Kind::none;
    Caller caller;
};

// Reads "Authorization: Bearer ..." (the anonymous key, the service key or a user's access token).
BearerResult resolveBearer(const BackendContext &context, const std::string &authorization);
// Whether the session a user's access token names still exists (sign-out, a password change or a reused refresh
// token end it before the token expires).
bool sessionIsLive(BackendContext &context, const Caller &caller);
// The caller for the table interface: the bearer's role, else the apikey's.
Caller callerFromKey(const BackendContext &context, const std::string &apikey);

} // namespace backend
