#pragma once

#include "platform/updater/update_transport.h"

#include <memory>

class ZBoundedHttpClient;

// The desktop updater's downloads through the shared bounded HTTP client.
class ZBoundedUpdateTransport final : public ZUpdateTransport {
public:
    explicit ZBoundedUpdateTransport(std::shared_ptr<ZBoundedHttpClient> client);
    QCoro::Task<QByteArray> fetch(QUrl url, qint64 maxBytes, std::chrono::milliseconds timeout) override;

private:
    std::shared_ptr<ZBoundedHttpClient> _client;
};
