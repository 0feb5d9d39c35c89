/*
 * Binds the module's interface to its Qt classes and exports it through two C functions, one for
 * the interface version and one for the shared instance. The object has no state of its own: each
 * call makes a new manager, listener or watch for the caller to own, or passes straight on to the
 * static send.
 */
#include "platform/network/local_link_listener.h"
#include "platform/network/qt_network_manager.h"
#include "platform/network/qt_reachability_watch.h"

#include <QtGlobal>

namespace {

// The module's interface on Qt Network; the module's entry points hand out its one instance.
class QtNetworkApi final : public ZNetworkApi {
public:
    static const QtNetworkApi &instance();

    std::unique_ptr<ZNetworkManager> makeManager() const override;
    ZLinkDelivery sendLink(const QString &serverName, const QByteArray &message, qsizetype maxBytes,
                           std::chrono::milliseconds timeout) const override;
    Listening listenForLinks(const QString &serverName, qsizetype maxBytes, std::chrono::milliseconds connectionLimit,
                             std::function<void(const QByteArray &)> received) const override;
    std::unique_ptr<ZReachabilityWatch> watchReachability(std::function<void(ZReachability)> changed) const override;
};

} // namespace

const QtNetworkApi &QtNetworkApi::instance()
{
    // Built on the first call and kept until the process's static destruction, so callers must not
    // delete the pointer they get.
    static const QtNetworkApi api;
    return api;
}

std::unique_ptr<ZNetworkManager> QtNetworkApi::makeManager() const { return std::make_unique<ZQtNetworkManager>(); }

ZLinkDelivery QtNetworkApi::sendLink(const QString &serverName, const QByteArray &message, qsizetype maxBytes,
                                     std::chrono::milliseconds timeout) const
{
    return ZLocalLinkListener::send(serverName, message, maxBytes, timeout);
}

ZNetworkApi::Listening QtNetworkApi::listenForLinks(const QString &serverName, qsizetype maxBytes,
                                                    std::chrono::milliseconds connectionLimit,
                                                    std::function<void(const QByteArray &)> received) const
{
    auto listener = std::make_unique<ZLocalLinkListener>(maxBytes, connectionLimit, std::move(received));
    Listening outcome;
    // The listener is handed over only once it listens. Otherwise it is destroyed on return and
    // the caller gets the error that was passed to listen.
    if (listener->listen(serverName, outcome.error))
        outcome.listener = std::move(listener);
    return outcome;
}

std::unique_ptr<ZReachabilityWatch> QtNetworkApi::watchReachability(std::function<void(ZReachability)> changed) const
{
    // Null when the platform has no reachability backend, so the caller has to check.
    return ZQtReachabilityWatch::make(std::move(changed));
}

// C linkage keeps the name unmangled, so it can be looked up by name. The version can be compared
// before any virtual call relies on the interface's layout.
extern "C" Q_DECL_EXPORT int quenlar_transport_api_version() { return kNetworkApiVersion; }

extern "C" Q_DECL_EXPORT const ZNetworkApi *quenlar_transport_api() { return &QtNetworkApi::instance(); }
