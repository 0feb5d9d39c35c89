#include "utils/connection.h"

#include "utils/quenlar_logger.h"

#include <QTimer>

namespace {

QString boolText(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }

} // namespace

ZConnection::ZConnection(QObject *parent) : QObject(parent) {}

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
    QNetworkInformation *checker = nullptr;
    if (QNetworkInformation::instance() || QNetworkInformation::loadDefaultBackend())
        checker = QNetworkInformation::instance();

    if (!checker) {
        _isConnected = true;
        logger.w(QStringLiteral("ZConnection.initialize: no reachability backend, isConnected=true (unknown)"));
    } else {
        const auto reachability = checker->reachability();
        if (reachability == QNetworkInformation::Reachability::Unknown)
            logger.w(QStringLiteral("ZConnection.initialize: reachability unknown (backend=%1)")
                         .arg(checker->backendName()));
        _isConnected = isConnectedStatus(reachability);
        connect(checker, &QNetworkInformation::reachabilityChanged, this, &ZConnection::onStatusChange);
    }
    logger.i(QStringLiteral("ZConnection.initialize: isConnected=") + boolText(_isConnected));
    logger.d(QStringLiteral("ZConnection.initialize: done"));
}

void ZConnection::onStatusChange(QNetworkInformation::Reachability reachability)
{
    _isConnected = isConnectedStatus(reachability);
    if (_logger)
        _logger->i(QStringLiteral("ZConnection.onStatusChange: isConnected=") + boolText(_isConnected));
}

bool ZConnection::isConnectedStatus(QNetworkInformation::Reachability reachability)
{
    return reachability == QNetworkInformation::Reachability::Online
           || reachability == QNetworkInformation::Reachability::Unknown;
}

#include "moc_connection.cpp"
