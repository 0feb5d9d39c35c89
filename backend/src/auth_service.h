#pragma once

#include "context.h"
#include "http_reply.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace backend {

struct AuthRequest {
    std::string method;
    std::string path; // below /auth/v1, e.g. "/token"
    std::vector<std::pair<std::string, std::string>> params;
    std::map<std::string, std::string> headers; // lower-case names
    std::string body;
    std::string client; // the peer's IP address
};

// Serves /auth/v1: sign-up, sign-in, refresh, PKCE exchange, logout, recovery, verification, resend, user.
HttpReply handleAuth(BackendContext &context, const AuthRequest &request);

// Creates a user directly (seed and tests). Returns the new id.
std::string createUser(BackendContext &context, const std::string &email, const std::string &password,
                       const Json &metadata, bool confirmed);
// The same with the password already hashed (crypto::hashPassword), for callers that hash outside a transaction.
std::string insertUser(BackendContext &context, const std::string &email, const std::string &passwordHash,
                       const Json &metadata, bool confirmed);

} // namespace backend
