#pragma once

#include <QByteArray>

// Proof key for code exchange: a random verifier kept on this machine and the challenge sent with a request.
class ZPkce {
public:
    // 64 characters of [A-Za-z0-9-._~] from the system's cryptographic random source.
    static QByteArray generateVerifier();
    // base64url (no padding) of SHA-256 of the verifier; the method is "s256".
    static QByteArray challenge(const QByteArray &verifier);
};
