#pragma once

#include "platform/network/network_api.h"

#include <QObject>

#include <chrono>
#include <memory>

#include <QCoroTask>

class QuenlarLogger;

// The connectivity monitor: keeps `isConnected` current from the platform's reachability checker and logs each
// change. Nothing else depends on it. Without a reachability backend (or while the backend cannot tell) the
// machine counts as connected and start-up goes on.
class ZConnection : public QObject {
    Q_OBJECT

public:
    // How long after initialize() the reachability is first read.
    static constexpr std::chrono::milliseconds kWatchDelay{1000};

    explicit ZConnection(QObject *parent = nullptr);
    ~ZConnection() override;

    // Reads the current reachability and follows its changes for the rest of the monitor's life, from kWatchDelay
    // on (`watching` then; until then it counts as connected). `logger` must outlive the monitor.
    QCoro::Task<void> initialize(QuenlarLogger &logger);
    bool watching() const { return _watching; }

    bool isConnected() const { return _isConnected; }

    // Applies a status reported by the checker.
    void onStatusChange(ZReachability reachability);

    // Online counts as connected; an unknown status too (no reliable answer is not an outage).
    static bool isConnectedStatus(ZReachability reachability);

private:
    void watch();

    QuenlarLogger *_logger = nullptr;
    std::unique_ptr<ZReachabilityWatch> _checker; // the transport module's
    bool _isConnected = true;
    bool _watching = false;
};
