#include "utils/connection.h"

#include "platform/errors/z_exception.h"
#include "platform/modules/transport_module.h"
#include "utils/quenlar_logger.h"

#include <QTimer>

namespace {

QString boolText(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }

} // namespace

ZConnection::ZConnection(QObject *parent) : QObject(parent) {}

ZConnection::~ZConnection() = default;

QCoro::Task<void> ZConnection::initialize(QuenlarLogger &logger)
{
    _logger = &logger;
    logger.d(QStringLiteral("ZConnection.initialize: start"));
    // Loading the platform's reachability checker loads its plugins and connects to the system bus (milliseconds of
    // the GUI thread); nothing waits for the answer (the machine counts as connected until then), so it is loaded
    // once the first pages have been built and shown with their data.
    QTimer::singleShot(kWatchDelay, this, &ZConnection::watch);
    co_return;
}

void ZConnection::watch()
{
    if (_watching)
        return;
    _watching = true;
    QuenlarLogger &logger = *_logger;
    try {
        // The watch goes with this monitor, and calls nothing once it has gone.
        _checker = ZTransportModule::api().watchReachability([this](ZReachability now) { onStatusChange(now); });
    } catch (const ZException &failure) {
        logger.w(QStringLiteral("ZConnection.initialize: ") + failure.message());
    }

    if (!_checker) {
        _isConnected = true;
        logger.w(QStringLiteral("ZConnection.initialize: no reachability backend, isConnected=true (unknown)"));
    } else {
        const ZReachability reachability = _checker->reachability();
        if (reachability == ZReachability::unknown)
            logger.w(QStringLiteral("ZConnection.initialize: reachability unknown (backend=%1)")
                         .arg(_checker->backendName()));
        _isConnected = isConnectedStatus(reachability);
    }
    logger.i(QStringLiteral("ZConnection.initialize: isConnected=") + boolText(_isConnected));
    logger.d(QStringLiteral("ZConnection.initialize: done"));
}

void ZConnection::onStatusChange(ZReachability reachability)
{
    _isConnected = isConnectedStatus(reachability);
    if (_logger)
        _logger->i(QStringLiteral("ZConnection.onStatusChange: isConnected=") + boolText(_isConnected));
}

bool ZConnection::isConnectedStatus(ZReachability reachability)
{
    return reachability == ZReachability::online || reachability == ZReachability::unknown;
}

#include "moc_connection.cpp"
