#pragma once

#include <QByteArray>

#include <openssl/evp.h>

#include <memory>

// A fresh Ed25519 key pair for tests, made with OpenSSL, that signs like the release process does.
class UpdateSigningKey {
public:
    UpdateSigningKey();
    QByteArray publicKeyBase64() const;
    QByteArray signBase64(const QByteArray &data) const;

private:
    std::shared_ptr<EVP_PKEY> _key;
};
