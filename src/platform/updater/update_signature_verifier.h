#pragma once

#include <QByteArray>

// Checks the detached Ed25519 signature of a downloaded installer against the public key built into the program.
class ZUpdateSignatureVerifier {
public:
    ZUpdateSignatureVerifier() = delete;

    // True only when `publicKeyBase64` is a raw 32-byte Ed25519 key, `signatureBase64` a 64-byte signature and
    // the signature is valid for `data`. Malformed keys and signatures give false; never throws.
    static bool verify(const QByteArray &data, const QByteArray &signatureBase64, const QByteArray &publicKeyBase64);
};
