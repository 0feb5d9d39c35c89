#pragma once

#include "platform/errors/z_exception.h"

// The local preference store did not accept a write (read-only file, full disk, a registry it may not touch).
// The stored value is then still the one before the write.
class ZPreferenceWriteException : public ZException {
public:
    explicit ZPreferenceWriteException(QString key);

    const QString &key() const { return _key; }
    QString typeName() const override;

private:
    QString _key;
};
