/*
 * Wraps another HTTP client and counts around each send: `waiting` goes up before the inner call
 * and down once on each way out, while `aborted` goes up only for a RequestAbortedException.
 * Responses and exceptions are passed on to the caller.
 */
#pragma once

#include "platform/errors/http_exceptions.h"
#include "platform/http/http_client.h"

#include <memory>

namespace test_support {

// The console's HTTP client with a count of the requests waiting for their answer's head and of those aborted.
class CountingHttpClient : public ZHttpClient {
public:
    struct Counts {
        int waiting = 0;
        int aborted = 0;
    };

    explicit CountingHttpClient(std::shared_ptr<ZHttpClient> inner) : _inner(std::move(inner)) {}

    QCoro::Task<std::unique_ptr<ZHttpStreamedResponse>> send(ZHttpRequest request) override
    {
        return counted(_inner, _counts, std::move(request));
    }
    void close() override { _inner->close(); }
    const Counts &counts() const { return *_counts; }

private:
    // Static, with its own shares of the client and the counts, so a request still waiting does
    // not depend on this wrapper being alive.
    static QCoro::Task<std::unique_ptr<ZHttpStreamedResponse>>
    counted(std::shared_ptr<ZHttpClient> inner, std::shared_ptr<Counts> counts, ZHttpRequest request)
    {
        ++counts->waiting;
        try {
            QCoro::Task<std::unique_ptr<ZHttpStreamedResponse>> sending = inner->send(std::move(request));
            std::unique_ptr<ZHttpStreamedResponse> response = co_await std::move(sending);
            --counts->waiting;
            co_return response;
        } catch (const RequestAbortedException &) {
            --counts->waiting;
            ++counts->aborted;
            throw;
        } catch (...) {
            --counts->waiting;
            throw;
        }
    }

    std::shared_ptr<ZHttpClient> _inner;
    std::shared_ptr<Counts> _counts = std::make_shared<Counts>();
};

} // namespace test_support
