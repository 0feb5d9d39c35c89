/*
 * Wraps OpenSSL for random values, digests and password hashes, and adds the text forms they
 * travel in: UUIDs, hex and two base64 alphabets. Passwords go through derive(), which limits how
 * many threads hash at once and counts the work. hashPassword() writes the algorithm, cost, salt
 * and key into one string, and verifyPassword() reads them back, derives a key with the same
 * parameters and compares the two in constant time. Random or derivation failures while creating a
 * value throw, whereas malformed input yields false or an empty optional.
 */
#include "crypto.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <semaphore>
#include <stdexcept>
#include <thread>
#include <vector>

namespace backend::crypto {

std::string randomBytes(std::size_t count)
{
    std::string out(count, '\0');
    if (count > 0 && RAND_bytes(reinterpret_cast<unsigned char *>(out.data()), static_cast<int>(count)) != 1) {
        throw std::runtime_error("RAND_bytes failed");
    }
    return out;
}

// The count is in bytes, not characters: 24 bytes become 32 characters, without padding.
std::string randomToken(std::size_t count) { return base64UrlEncode(randomBytes(count)); }

std::string uuidV4()
{
    std::string bytes = randomBytes(16);
    // The high four bits become version 4, so 0xAB turns into 0x4B.
    bytes[6] = static_cast<char>((static_cast<unsigned char>(bytes[6]) & 0x0F) | 0x40);
    // The top two bits become the variant 10, so 0xFF turns into 0xBF.
    bytes[8] = static_cast<char>((static_cast<unsigned char>(bytes[8]) & 0x3F) | 0x80);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(36);
    for (std::size_t i = 0; i < 16; ++i) {
        // These are byte positions, giving groups of 8, 4, 4, 4 and 12 hex digits.
        if (i == 4 || i == 6 || i == 8 || i == 10) {
            out += '-';
        }
        const auto b = static_cast<unsigned char>(bytes[i]);
        out += kHex[b >> 4];
        out += kHex[b & 0x0F];
    }
    return out;
}

bool isUuid(std::string_view text)
{
    // Takes just the plain hyphenated form, in either letter case, and does not check the version
    // or variant bits; canonicalUuid() accepts more spellings.
    if (text.size() != 36) {
        return false;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (c != '-') {
                return false;
            }
        } else if (!std::isxdigit(static_cast<unsigned char>(c))) {
            return false;
        }
    }
    return true;
}

std::optional<std::string> canonicalUuid(std::string_view text)
{
    // An opening brace requires a closing one, and both are removed before the digits are read.
    const bool braces = !text.empty() && text.front() == '{';
    if (braces) {
        if (text.size() < 2 || text.back() != '}') {
            return std::nullopt;
        }
        text = text.substr(1, text.size() - 2);
    }
    std::string out;
    out.reserve(36);
    std::size_t at = 0;
    for (int byte = 0; byte < 16; ++byte) {
        for (int half = 0; half < 2; ++half) {
            if (at >= text.size() || !std::isxdigit(static_cast<unsigned char>(text[at]))) {
                return std::nullopt;
            }
            out += static_cast<char>(std::tolower(static_cast<unsigned char>(text[at++])));
        }
        // Output hyphens depend on the byte count alone, not on where the input had them:
        // "A0EE-BC99" at the start comes out as "a0eebc99-".
        if (byte == 3 || byte == 5 || byte == 7 || byte == 9) {
            out += '-';
        }
        // A hyphen may follow any group of four digits but the last.
        if (byte % 2 == 1 && byte < 15 && at < text.size() && text[at] == '-') {
            ++at;
        }
    }
    // Characters left after 32 digits, such as a further digit, a trailing hyphen or an unmatched
    // closing brace, make the text invalid.
    if (at != text.size()) {
        return std::nullopt;
    }
    return out;
}

std::string sha256(std::string_view data)
{
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char *>(data.data()), data.size(), digest);
    return std::string(reinterpret_cast<const char *>(digest), sizeof digest);
}

std::string sha256Hex(std::string_view data)
{
    const std::string digest = sha256(data);
    std::string out;
    char buffer[3];
    // The unsigned type keeps bytes from 0x80 up from being sign-extended when passed to snprintf.
    for (unsigned char c : digest) {
        std::snprintf(buffer, sizeof buffer, "%02x", c);
        out += buffer;
    }
    return out;
}

std::string hmacSha256(std::string_view key, std::string_view data)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char *>(data.data()),
         data.size(), digest, &length);
    // OpenSSL reports the digest's length, 32 bytes for SHA-256; the buffer is sized for its
    // largest digest.
    return std::string(reinterpret_cast<const char *>(digest), length);
}

namespace {

constexpr char kB64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string encode(std::string_view data, bool url)
{
    std::string out;
    std::size_t i = 0;
    while (i + 2 < data.size()) {
        // Three bytes form 24 bits, read as four 6-bit indexes: "Man" gives 19, 22, 5 and 46,
        // which is "TWFu".
        const unsigned v = (static_cast<unsigned char>(data[i]) << 16) | (static_cast<unsigned char>(data[i + 1]) << 8)
                           | static_cast<unsigned char>(data[i + 2]);
        out += kB64[(v >> 18) & 63];
        out += kB64[(v >> 12) & 63];
        out += kB64[(v >> 6) & 63];
        out += kB64[v & 63];
        i += 3;
    }
    const std::size_t rest = data.size() - i;
    // One byte left gives two characters, so "M" becomes "TQ==", or "TQ" in the URL form.
    if (rest == 1) {
        const unsigned v = static_cast<unsigned char>(data[i]) << 16;
        out += kB64[(v >> 18) & 63];
        out += kB64[(v >> 12) & 63];
        if (!url) {
            out += "==";
        }
    } else if (rest == 2) {
        // Two bytes left give three characters: "Ma" becomes "TWE=", or "TWE" in the URL form.
        const unsigned v = (static_cast<unsigned char>(data[i]) << 16) | (static_cast<unsigned char>(data[i + 1]) << 8);
        out += kB64[(v >> 18) & 63];
        out += kB64[(v >> 12) & 63];
        out += kB64[(v >> 6) & 63];
        if (!url) {
            out += '=';
        }
    }
    if (url) {
        for (char &c : out) {
            if (c == '+') {
                c = '-';
            } else if (c == '/') {
                c = '_';
            }
        }
    }
    return out;
}

} // namespace

std::string base64UrlEncode(std::string_view data) { return encode(data, true); }

std::string base64Encode(std::string_view data) { return encode(data, false); }

// Both alphabets are accepted, with or without padding; verifyPassword() relies on this, as stored
// hashes use the standard one.
std::optional<std::string> base64UrlDecode(std::string_view text)
{
    std::string out;
    unsigned buffer = 0;
    int bits = 0;
    for (char c : text) {
        int v = 0;
        if (c >= 'A' && c <= 'Z') {
            v = c - 'A';
        } else if (c >= 'a' && c <= 'z') {
            v = c - 'a' + 26;
        } else if (c >= '0' && c <= '9') {
            v = c - '0' + 52;
        } else if (c == '-' || c == '+') {
            v = 62;
        } else if (c == '_' || c == '/') {
            v = 63;
        } else if (c == '=') {
            // Decoding ends at the first padding sign, and what follows is not examined.
            break;
        } else {
            return std::nullopt;
        }
        // Old bits may shift out of the top because their bytes are already written; fewer than 8
        // pending bits matter. For "TQ" the buffer holds 1232 in 12 bits, 1232 >> 4 gives 77,
        // which is "M", and the last 4 bits are dropped.
        buffer = (buffer << 6) | static_cast<unsigned>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>((buffer >> bits) & 0xFF);
        }
    }
    return out;
}

namespace {

// Password hashing is slow on purpose. At most half the cores hash at once, so that a burst of sign-ins leaves the
// rest for other requests; further sign-ins wait their turn.
class HashingSlot {
public:
    // Blocks until a slot is free; the destructor gives it back on whichever path the scope is
    // left.
    HashingSlot() { slots().acquire(); }
    ~HashingSlot() { slots().release(); }
    HashingSlot(const HashingSlot &) = delete;
    HashingSlot &operator=(const HashingSlot &) = delete;

private:
    static std::counting_semaphore<1024> &slots()
    {
        // Eight cores give 4 slots. One core, or a count reported as 0 because it is unknown,
        // still gives 1, without which acquire() would wait forever.
        static std::counting_semaphore<1024> shared(
            static_cast<std::ptrdiff_t>(std::clamp(std::thread::hardware_concurrency() / 2, 1u, 1024u)));
        return shared;
    }
};

std::atomic<std::int64_t> hashingRuns{0};
std::atomic<std::int64_t> hashingIterations{0};

// PBKDF2-HMAC-SHA256 of `password` into `key`, in a hashing slot; false when OpenSSL fails.
bool derive(std::string_view password, std::string_view salt, int iterations, std::string &key)
{
    // Held until the return expression has been evaluated, so it covers the whole derivation. Runs
    // are counted once the slot is obtained, including those that then fail.
    const HashingSlot slot;
    ++hashingRuns;
    hashingIterations += iterations;
    return PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                             reinterpret_cast<const unsigned char *>(salt.data()), static_cast<int>(salt.size()),
                             iterations, EVP_sha256(), static_cast<int>(key.size()),
                             reinterpret_cast<unsigned char *>(key.data()))
           == 1;
}

} // namespace

std::string hashPassword(std::string_view password, int iterations)
{
    // A fresh salt for each call means that hashing the same password twice gives different
    // strings.
    const std::string salt = randomBytes(16);
    std::string key(32, '\0');
    if (!derive(password, salt, iterations, key)) {
        throw std::runtime_error("PBKDF2 failed");
    }
    // The '$' separator occurs in neither base64 nor the number, so verifyPassword() can split on
    // it.
    return "pbkdf2-sha256$" + std::to_string(iterations) + "$" + base64Encode(salt) + "$" + base64Encode(key);
}

bool verifyPassword(std::string_view password, std::string_view stored)
{
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t next = stored.find('$', start);
        parts.push_back(stored.substr(start, next == std::string_view::npos ? std::string_view::npos : next - start));
        if (next == std::string_view::npos) {
            break;
        }
        start = next + 1;
    }
    if (parts.size() != 4 || parts[0] != "pbkdf2-sha256") {
        return false;
    }
    int iterations = 0;
    try {
        // Throws when the field does not start with a number or exceeds an int; both count as a
        // failed check.
        iterations = std::stoi(std::string(parts[1]));
    } catch (...) {
        return false;
    }
    const auto salt = base64UrlDecode(parts[2]);
    const auto expected = base64UrlDecode(parts[3]);
    // Rejected before hashing begins. An empty expected key would equal an empty derived key and
    // so match any password.
    if (!salt || !expected || iterations <= 0 || expected->empty()) {
        return false;
    }
    // Key length and iteration count come from the stored string, so hashes made with another cost
    // still verify after the setting changes.
    std::string key(expected->size(), '\0');
    return derive(password, *salt, iterations, key) && constantTimeEquals(key, *expected);
}

PasswordHashing passwordHashing() { return {hashingRuns.load(), hashingIterations.load()}; }

bool constantTimeEquals(std::string_view a, std::string_view b)
{
    // Different lengths return at once, so only the contents are compared in constant time, not
    // the length.
    if (a.size() != b.size()) {
        return false;
    }
    return CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

} // namespace backend::crypto
