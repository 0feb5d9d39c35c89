#pragma once

#include "platform/backend/secret_store.h"

#include <QHash>

// A secret store held in memory, for tests and for machines without a credential store. setAvailable(false)
// makes every operation answer "unavailable", as a machine without a keyring does.
class ZMemorySecretStore : public ZSecretStore {
public:
    QCoro::Task<ZSecretReadResult> read(QString key) override;
    QCoro::Task<ZSecretReadResult> write(QString key, QByteArray value) override;
    QCoro::Task<ZSecretReadResult> remove(QString key) override;

    void setAvailable(bool available) { _available = available; }
    bool contains(const QString &key) const { return _values.contains(key); }
    QByteArray value(const QString &key) const { return _values.value(key); }
    void setValue(const QString &key, const QByteArray &value) { _values.insert(key, value); }
    int writeCount() const { return _writeCount; }

private:
    QHash<QString, QByteArray> _values;
    bool _available = true;
    int _writeCount = 0;
};
