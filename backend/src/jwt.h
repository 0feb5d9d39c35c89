#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <string_view>

// HS256 JSON web tokens.
namespace backend::jwt {

enum class VerifyResult {
    ok,
    malformed,
    badSignature,
    expired
};

std::string sign(const nlohmann::ordered_json &claims, std::string_view secret);
// Checks the form, the signature and `exp` against `nowSeconds`; fills `claims` on success.
VerifyResult verify(std::string_view token, std::string_view secret, std::int64_t nowSeconds,
                    nlohmann::ordered_json &claims);

} // namespace backend::jwt
