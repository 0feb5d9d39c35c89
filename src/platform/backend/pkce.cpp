/*
 * Draws a random verifier and derives the challenge from it by hashing and base64url encoding.
 */
#include "platform/backend/pkce.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

QByteArray ZPkce::generateVerifier()
{
    static constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~";
    // sizeof counts the terminating zero too: 67 - 1 leaves 66 characters, and bounded(66) gives 0
    // to 65.
    constexpr int alphabetSize = sizeof(alphabet) - 1;
    QByteArray verifier;
    verifier.reserve(64);
    auto *random = QRandomGenerator::system();
    for (int i = 0; i < 64; ++i)
        verifier.append(alphabet[random->bounded(alphabetSize)]);
    return verifier;
}

QByteArray ZPkce::challenge(const QByteArray &verifier)
{
    return QCryptographicHash::hash(verifier, QCryptographicHash::Sha256)
        .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}
