#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace backend {

// Who sent a request, decided from the apikey and Authorization headers.
struct Caller {
    enum class Role {
        anon,
        authenticated,
        service
    };
    Role role = Role::anon;
    std::string userId;
    std::string sessionId;
    nlohmann::ordered_json claims;

    bool isService() const { return role == Role::service; }
    bool isUser() const { return role == Role::authenticated; }
};

} // namespace backend
