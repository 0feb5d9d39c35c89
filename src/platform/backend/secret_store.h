#pragma once

#include <QByteArray>
#include <QString>

#include <QCoroTask>

#include <optional>

// The outcome of one credential-store operation. `unavailable` means that no credential store answered (no
// backend, access denied, a locked or missing keyring); the caller then keeps its secrets in memory only.
enum class ZSecretStoreStatus {
    ok,
    notFound,
    unavailable
};

struct ZSecretReadResult {
    ZSecretStoreStatus status = ZSecretStoreStatus::notFound;
    QByteArray value;
    QString errorText; // why the store was unavailable; never contains the secret
};

// A store for secrets (session tokens, PKCE verifiers), keyed by name. Operations never throw for store
// failures: they report them through the status.
class ZSecretStore {
public:
    virtual ~ZSecretStore() = default;

    virtual QCoro::Task<ZSecretReadResult> read(QString key) = 0;
    // ok or unavailable; errorText tells why on failure.
    virtual QCoro::Task<ZSecretReadResult> write(QString key, QByteArray value) = 0;
    // ok (also when there was nothing to remove) or unavailable.
    virtual QCoro::Task<ZSecretReadResult> remove(QString key) = 0;
};
