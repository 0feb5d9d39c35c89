/*
 * Serves secrets from a hash, finishing each operation without suspending. The availability switch
 * is tested before the hash is touched, so a store that is switched off keeps its values unchanged
 * through these operations.
 */
#include "platform/backend/memory_secret_store.h"

namespace {

ZSecretReadResult unavailableResult()
{
    return {ZSecretStoreStatus::unavailable, {}, QStringLiteral("The in-memory store is switched off")};
}

} // namespace

QCoro::Task<ZSecretReadResult> ZMemorySecretStore::read(QString key)
{
    if (!_available)
        co_return unavailableResult();
    const auto it = _values.constFind(key);
    if (it == _values.constEnd())
        co_return ZSecretReadResult{ZSecretStoreStatus::notFound, {}, {}};
    co_return ZSecretReadResult{ZSecretStoreStatus::ok, *it, {}};
}

QCoro::Task<ZSecretReadResult> ZMemorySecretStore::write(QString key, QByteArray value)
{
    if (!_available)
        co_return unavailableResult();
    _values.insert(key, value);
    // Refused writes and setValue() do not count.
    ++_writeCount;
    co_return ZSecretReadResult{ZSecretStoreStatus::ok, {}, {}};
}

QCoro::Task<ZSecretReadResult> ZMemorySecretStore::remove(QString key)
{
    if (!_available)
        co_return unavailableResult();
    // An unknown key is ignored here and still answers ok.
    _values.remove(key);
    co_return ZSecretReadResult{ZSecretStoreStatus::ok, {}, {}};
}
