#pragma once

#include "platform/state/provider.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <set>
#include <utility>

// The e-mail link tokens that this application run has already spent successfully (a recovery token verified, an
// e-mail change step or an account deletion completed). A page that is opened again with such a link shows the
// link as used instead of sending its token once more. Only SHA-256 digests are kept, never the tokens.
class ZUsedLinkTokens {
public:
    // What a token was spent on; the same text spent on another kind counts separately.
    enum class Kind {
        passwordRecovery,
        emailChangeRequest,
        emailChangeConfirm,
        accountDeletion
    };

    bool isUsed(Kind kind, const QString &token) const;
    void markUsed(Kind kind, const QString &token);

private:
    static QByteArray digest(const QString &token);

    std::set<std::pair<Kind, QByteArray>> _used;
};

// One registry per container (an application run).
extern const ZProvider<std::shared_ptr<ZUsedLinkTokens>> usedLinkTokensProvider;
