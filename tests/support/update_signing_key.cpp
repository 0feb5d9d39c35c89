/*
 * Generates a new Ed25519 key pair on construction, then gives out its public key and signatures
 * over any bytes as Base64 text, so a test can sign data and have it verified against the same
 * pair.
 */
#include "support/update_signing_key.h"

#include <stdexcept>

UpdateSigningKey::UpdateSigningKey()
{
    EVP_PKEY *key = nullptr;
    std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> context(EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr),
                                                                        &EVP_PKEY_CTX_free);
    if (!context || EVP_PKEY_keygen_init(context.get()) != 1 || EVP_PKEY_keygen(context.get(), &key) != 1)
        throw std::runtime_error("Ed25519 key generation failed");
    // The shared pointer needs OpenSSL's own free function as its deleter; copies of this object
    // share one key.
    _key.reset(key, &EVP_PKEY_free);
}

QByteArray UpdateSigningKey::publicKeyBase64() const
{
    QByteArray raw(32, '\0');
    size_t length = 32;
    EVP_PKEY_get_raw_public_key(_key.get(), reinterpret_cast<unsigned char *>(raw.data()), &length);
    return raw.toBase64();
}

QByteArray UpdateSigningKey::signBase64(const QByteArray &data) const
{
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    QByteArray signature(64, '\0');
    size_t length = 64;
    // The digest argument is null because Ed25519 hashes internally, and it takes the whole
    // message in a single call.
    if (EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, _key.get()) != 1
        || EVP_DigestSign(context.get(), reinterpret_cast<unsigned char *>(signature.data()), &length,
                          reinterpret_cast<const unsigned char *>(data.constData()), size_t(data.size()))
               != 1)
        throw std::runtime_error("Ed25519 signing failed");
    return signature.toBase64();
}
