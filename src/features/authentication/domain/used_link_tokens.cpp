/*
 * Remembers spent tokens as pairs of kind and digest in a set, so marking one twice changes
 * nothing.
 */
#include "features/authentication/domain/used_link_tokens.h"

#include <QCryptographicHash>

const ZProvider<std::shared_ptr<ZUsedLinkTokens>> usedLinkTokensProvider{
    QStringLiteral("usedLinkTokensProvider"), [](ZRef &) { return std::make_shared<ZUsedLinkTokens>(); }};

QByteArray ZUsedLinkTokens::digest(const QString &token)
{
    // Hashed untrimmed: "abc" and "abc " are different tokens.
    return QCryptographicHash::hash(token.toUtf8(), QCryptographicHash::Sha256);
}

bool ZUsedLinkTokens::isUsed(Kind kind, const QString &token) const { return _used.count({kind, digest(token)}) > 0; }

void ZUsedLinkTokens::markUsed(Kind kind, const QString &token) { _used.insert({kind, digest(token)}); }
