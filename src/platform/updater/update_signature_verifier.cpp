/*
 * Decodes key and signature, checks their sizes, then lets OpenSSL verify the whole data in one
 * call. Every failure on the way ends in false, and the smart pointers free the OpenSSL objects on
 * each return.
 */
#include "platform/updater/update_signature_verifier.h"

#include <openssl/evp.h>

#include <memory>
#include <optional>

namespace {

std::optional<QByteArray> decodeBase64(const QByteArray &text)
{
    // Strict decoding rejects stray characters instead of skipping them, so surrounding
    // whitespace, such as a final line break, is trimmed first.
    auto result = QByteArray::fromBase64Encoding(text.trimmed(), QByteArray::AbortOnBase64DecodingErrors);
    if (!result)
        return std::nullopt;
    return *result;
}

} // namespace

bool ZUpdateSignatureVerifier::verify(const QByteArray &data, const QByteArray &signatureBase64,
                                      const QByteArray &publicKeyBase64)
{
    const auto key = decodeBase64(publicKeyBase64);
    const auto signature = decodeBase64(signatureBase64);
    if (!key || !signature || key->size() != 32 || signature->size() != 64)
        return false;
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> publicKey(
        EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr,
                                    reinterpret_cast<const unsigned char *>(key->constData()),
                                    static_cast<size_t>(key->size())),
        &EVP_PKEY_free);
    if (!publicKey)
        return false;
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    // The digest argument stays null because Ed25519 does its own hashing; OpenSSL refuses an
    // explicit one.
    if (!context || EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, publicKey.get()) != 1)
        return false;
    // OpenSSL may return 0 or a negative value on failure, so only exactly 1 counts as valid.
    return EVP_DigestVerify(context.get(), reinterpret_cast<const unsigned char *>(signature->constData()),
                            static_cast<size_t>(signature->size()),
                            reinterpret_cast<const unsigned char *>(data.constData()), static_cast<size_t>(data.size()))
           == 1;
}
