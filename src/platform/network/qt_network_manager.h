#pragma once

#include "platform/network/network_api.h"

class QNetworkAccessManager;

// The module's network access manager, on QNetworkAccessManager: redirects are left to the caller (manual policy),
// cookies are neither loaded nor saved.
class ZQtNetworkManager : public ZNetworkManager {
public:
    ZQtNetworkManager();
    ~ZQtNetworkManager() override;
    ZQtNetworkManager(const ZQtNetworkManager &) = delete;
    ZQtNetworkManager &operator=(const ZQtNetworkManager &) = delete;

    std::unique_ptr<ZNetworkReply> send(const ZNetworkRequest &request, ZNetworkReply::Events events) override;
    void clearConnectionCache() override;

private:
    QNetworkAccessManager *_manager;
};
