#pragma once

#include "platform/http/http_client.h"

#include <chrono>
#include <memory>
#include <vector>

// The backend client's transport: every request gets one end-to-end deadline, counted from send() until its
// body has been read to the end. When the deadline passes first, the request is aborted and fails (or its body
// ends) with TimeoutException("HTTP <method> request to <url> exceeded its end-to-end deadline"). A request's own
// abort trigger and close() end it with RequestAbortedException.
//
// Answers are bounded as well: a body that declares or brings more than the size limit is not read any further;
// the request is aborted and fails (or its body ends) with ZHttpResponseTooLargeException.
class ZDeadlineHttpClient : public ZHttpClient {
public:
    // 16 MiB: far above the largest page the backend serves, far below what would strain the program's memory.
    static constexpr qint64 kDefaultMaxResponseBytes = 16 * 1024 * 1024;

    // `inner` sends the requests; the platform's client when absent.
    explicit ZDeadlineHttpClient(std::chrono::milliseconds deadline, std::unique_ptr<ZHttpClient> inner = nullptr,
                                 qint64 maxResponseBytes = kDefaultMaxResponseBytes);
    ~ZDeadlineHttpClient() override;
    ZDeadlineHttpClient(const ZDeadlineHttpClient &) = delete;
    ZDeadlineHttpClient &operator=(const ZDeadlineHttpClient &) = delete;

    QCoro::Task<std::unique_ptr<ZHttpStreamedResponse>> send(ZHttpRequest request) override;
    void close() override;

    std::chrono::milliseconds deadline() const { return _deadline; }
    qint64 maxResponseBytes() const { return _maxResponseBytes; }
    bool isClosed() const { return _closed; }
    // Requests that are not finished yet (head awaited or body not read to its end).
    int inFlightCount() const { return int(_inFlight->size()); }

    class RequestState;

private:
    using InFlight = std::vector<std::shared_ptr<RequestState>>;

    static ZHttpRequest _copyAsAbortable(const ZHttpRequest &request, std::shared_ptr<class ZAbortTrigger> trigger);

    std::chrono::milliseconds _deadline;
    std::unique_ptr<ZHttpClient> _inner;
    qint64 _maxResponseBytes;
    // Shared with the requests, which leave it when they finish, also after this client is gone.
    std::shared_ptr<InFlight> _inFlight;
    bool _closed = false;
};
