#pragma once

#include "platform/errors/z_exception.h"

#include <exception>

// The local preference store did not accept a write (read-only file, full disk, a registry it may not touch).
// The stored value is then still the one before the write.
class ZPreferenceWriteException : public ZException {
public:
    explicit ZPreferenceWriteException(QString key);

    const QString &key() const { return _key; }
    QString typeName() const override;

    // Whether `error` is one of these.
    static bool is(const std::exception_ptr &error);

private:
    QString _key;
};
