// This program links the platform layer and nothing of Qt Network: Qt Network comes into it only with the network
// module, which the first request loads.
#include "platform/errors/http_exceptions.h"
#include "platform/http/qt_http_client.h"
#include "platform/modules/transport_module.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <optional>

namespace {

// Looks for `part` in the list of files mapped into this process, which Linux keeps in
// /proc/self/maps. An unreadable list counts as not mapped.
bool isMapped(const QString &part)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && QString::fromUtf8(maps.readAll()).contains(part);
}

// A loopback port that nobody listens on (bound for a moment, then given up).
int closedPort()
{
    const int descriptor = ::socket(AF_INET, SOCK_STREAM, 0);
    // The braces leave sin_port at 0, so the kernel picks a free port; getsockname then writes it
    // into the same struct, in network byte order.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (descriptor < 0 || ::bind(descriptor, reinterpret_cast<sockaddr *>(&address), size) != 0
        || ::getsockname(descriptor, reinterpret_cast<sockaddr *>(&address), &size) != 0)
        return 0;
    ::close(descriptor);
    return ntohs(address.sin_port);
}

TEST(ZTransportModule, QtNetworkIsLoadedWithTheFirstRequestAndNotBefore)
{
    // A precondition for the rest: if the library were mapped at start, the later checks would say
    // nothing about when it is loaded.
    ASSERT_FALSE(isMapped(QStringLiteral("libQt6Network"))) << "the program itself needs Qt Network";
    ZQtHttpClient client;
    EXPECT_FALSE(isMapped(QStringLiteral("libQt6Network"))) << "a client made loads the network already";

    const int port = closedPort();
    ASSERT_GT(port, 0);
    ZHttpRequest request;
    request.url = QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(port));
    // Three states: empty while the request runs, a null pointer after an answer, and the
    // exception after a failure.
    std::optional<std::exception_ptr> outcome;
    // The coroutine uses the lambda's captures after it suspends, so `send` must live longer than
    // `sending`; being declared first, it is destroyed last.
    auto send = [&]() -> QCoro::Task<void> {
        try {
            co_await client.send(request);
            outcome = nullptr;
        } catch (...) {
            outcome = std::current_exception();
        }
    };
    QCoro::Task<void> sending = send();
    // No exec() runs here, so events are processed by hand until the outcome is set or 30 s have
    // passed.
    const QDeadlineTimer deadline(30000);
    while (!outcome && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);

    ASSERT_TRUE(outcome.has_value()) << "the request never ended";
    ASSERT_TRUE(*outcome) << "a closed port answered";
    try {
        std::rethrow_exception(*outcome);
    } catch (const ClientSocketException &failure) {
        EXPECT_EQ(failure.message(), QStringLiteral("Connection refused"));
    } catch (...) {
        ADD_FAILURE() << errorText(std::current_exception()).toStdString();
    }
    EXPECT_TRUE(isMapped(QStringLiteral("libQt6Network")));
    // The module's own file must be mapped as well, which ties the load of Qt Network to it.
    EXPECT_TRUE(isMapped(ZTransportModule::path())) << ZTransportModule::path().toStdString();
}

} // namespace
