#pragma once

#include "platform/network/network_api.h"

#include <QMetaObject>

class QNetworkInformation;

// The platform's reachability checker (QNetworkInformation's default backend), its changes followed for as long as
// this object lives.
class ZQtReachabilityWatch : public ZReachabilityWatch {
public:
    // Nothing when the platform has no reachability backend.
    static std::unique_ptr<ZQtReachabilityWatch> make(std::function<void(ZReachability)> changed);
    ~ZQtReachabilityWatch() override;
    ZQtReachabilityWatch(const ZQtReachabilityWatch &) = delete;
    ZQtReachabilityWatch &operator=(const ZQtReachabilityWatch &) = delete;

    ZReachability reachability() const override;
    QString backendName() const override;

private:
    ZQtReachabilityWatch(QNetworkInformation *checker, std::function<void(ZReachability)> changed);

    QNetworkInformation *_checker;
    QMetaObject::Connection _connection;
};
