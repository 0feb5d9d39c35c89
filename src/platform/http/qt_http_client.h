#pragma once

#include "platform/http/http_client.h"
#include "platform/network/network_api.h"

#include <exception>
#include <memory>
#include <vector>

// The platform's HTTP client, on the transport module's manager (QNetworkAccessManager). One manager per client keeps
// connections alive between requests. The head is delivered as soon as the status line and headers arrived; the body is
// read chunk by chunk as it arrives. Redirects are followed here (not by Qt), so the request's redirect policy holds:
// at most `maxRedirects`, never to another scheme than http/https, never from https down to http, and only within the
// same origin when the request carries Authorization or apikey; a redirect that is not followed is returned as
// it is. Cookies are neither stored nor sent.
class ZQtHttpClient : public ZHttpClient {
public:
    ZQtHttpClient();
    ~ZQtHttpClient() override;
    ZQtHttpClient(const ZQtHttpClient &) = delete;
    ZQtHttpClient &operator=(const ZQtHttpClient &) = delete;

    QCoro::Task<std::unique_ptr<ZHttpStreamedResponse>> send(ZHttpRequest request) override;
    void close() override;

    bool isClosed() const { return _closed; }
    // Requests whose exchange is not over yet (head awaited or body not read to its end).
    int activeRequestCount() const;

    // The failure for a reply's transport failure, in the text forms the error rules and the crash-report filter
    // recognise ("Failed host lookup: '<host>'", "Connection refused", ...); `canceled` is an abort.
    static std::exception_ptr failureForReplyError(ZNetworkFailure failure, const QString &errorString,
                                                   const QUrl &url);

    class Exchange;

private:
    const std::shared_ptr<ZNetworkManager> &manager();

    // Shared with every exchange, so the manager outlives the replies it created.
    std::shared_ptr<ZNetworkManager> _manager;
    std::vector<std::weak_ptr<Exchange>> _exchanges;
    bool _closed = false;
};
