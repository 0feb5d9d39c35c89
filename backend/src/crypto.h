#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Thin wrappers over OpenSSL: random bytes, digests, base64url and password hashing.
namespace backend::crypto {

std::string randomBytes(std::size_t count);
// Random text of `count` bytes of entropy, base64url without padding.
std::string randomToken(std::size_t count = 24);
std::string uuidV4();
bool isUuid(std::string_view text);
// A uuid in any form the database reads (upper or lower case, in braces, a hyphen after any group of four digits or
// none), written as the database writes it: 36 lower-case characters with hyphens. None when the text is no uuid.
std::optional<std::string> canonicalUuid(std::string_view text);

std::string sha256(std::string_view data);
std::string sha256Hex(std::string_view data);
std::string hmacSha256(std::string_view key, std::string_view data);

std::string base64UrlEncode(std::string_view data);
std::optional<std::string> base64UrlDecode(std::string_view text);
std::string base64Encode(std::string_view data);

// "pbkdf2-sha256$<iterations>$<salt b64>$<hash b64>"
std::string hashPassword(std::string_view password, int iterations);
bool verifyPassword(std::string_view password, std::string_view stored);
// The password hashes this process has run (hashing and checking alike) and their iterations in all: what a sign-in
// costs, for the test controls.
struct PasswordHashing {
    std::int64_t runs = 0;
    std::int64_t iterations = 0;
};
PasswordHashing passwordHashing();

bool constantTimeEquals(std::string_view a, std::string_view b);

} // namespace backend::crypto
