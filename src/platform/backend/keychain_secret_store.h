#pragma once

#include "platform/backend/secret_store.h"

#include <chrono>

// The operating system's credential store through qtkeychain (Windows Credential Manager, Secret Service, macOS
// Keychain). The insecure plain-file fallback stays off: without a credential store every operation answers
// "unavailable". A store that does not answer within `timeout` counts as unavailable too.
class ZKeychainSecretStore : public ZSecretStore {
public:
    explicit ZKeychainSecretStore(QString service, std::chrono::milliseconds timeout = std::chrono::seconds(10));

    QCoro::Task<ZSecretReadResult> read(QString key) override;
    QCoro::Task<ZSecretReadResult> write(QString key, QByteArray value) override;
    QCoro::Task<ZSecretReadResult> remove(QString key) override;

private:
    QString _service;
    std::chrono::milliseconds _timeout;
};
