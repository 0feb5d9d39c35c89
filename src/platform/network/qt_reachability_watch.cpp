/*
 * Translates Qt's network information into the module's reachability values and passes on its
 * changes. The QNetworkInformation object is shared by the whole process and belongs to Qt, so a
 * watch only borrows the pointer and owns nothing but its connection.
 */
#include "platform/network/qt_reachability_watch.h"

#include <QNetworkInformation>

namespace {

ZReachability reachabilityOf(QNetworkInformation::Reachability reachability)
{
    switch (reachability) {
    case QNetworkInformation::Reachability::Disconnected:
        return ZReachability::disconnected;
    case QNetworkInformation::Reachability::Local:
        return ZReachability::local;
    case QNetworkInformation::Reachability::Site:
        return ZReachability::site;
    case QNetworkInformation::Reachability::Online:
        return ZReachability::online;
    case QNetworkInformation::Reachability::Unknown:
        // Leaves the switch for the common return, which also covers a value that matches no case.
        break;
    }
    return ZReachability::unknown;
}

} // namespace

std::unique_ptr<ZQtReachabilityWatch> ZQtReachabilityWatch::make(std::function<void(ZReachability)> changed)
{
    // Loading the backend loads its plugins and connects to the system bus.
    if (!QNetworkInformation::instance() && !QNetworkInformation::loadDefaultBackend())
        return nullptr;
    // The load reports only success, so the object is fetched here. A later watch finds it already
    // there and skips the load.
    QNetworkInformation *checker = QNetworkInformation::instance();
    if (!checker)
        return nullptr;
    return std::unique_ptr<ZQtReachabilityWatch>(new ZQtReachabilityWatch(checker, std::move(changed)));
}

ZQtReachabilityWatch::ZQtReachabilityWatch(QNetworkInformation *checker, std::function<void(ZReachability)> changed)
    : _checker(checker)
{
    // Only changes reach the callback; the current state has to be read through reachability. The
    // checker outlives the watch, so the handle is kept for the destructor, without which the
    // callback would go on being called.
    _connection = QObject::connect(checker, &QNetworkInformation::reachabilityChanged, checker,
                                   [changed = std::move(changed)](QNetworkInformation::Reachability reachability) {
                                       if (changed)
                                           changed(reachabilityOf(reachability));
                                   });
}

ZQtReachabilityWatch::~ZQtReachabilityWatch() { QObject::disconnect(_connection); }

ZReachability ZQtReachabilityWatch::reachability() const { return reachabilityOf(_checker->reachability()); }

QString ZQtReachabilityWatch::backendName() const { return _checker->backendName(); }
