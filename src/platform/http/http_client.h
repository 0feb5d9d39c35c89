#pragma once

#include "platform/http/http_request.h"
#include "platform/http/http_response.h"

#include <QCoroTask>

#include <memory>

// The HTTP client base: one streaming send operation, on which the convenience operations run.
// Failures: ClientException (and its socket variant ClientSocketException) for transport errors,
// RequestAbortedException when the request's abort trigger fired, TimeoutException from clients that bound time.
// Only http and https URLs are sent; anything else fails with ClientException before any I/O.
class ZHttpClient {
public:
    virtual ~ZHttpClient() = default;

    // Sends the request and completes once the response head arrived; the body is read from the result.
    virtual QCoro::Task<std::unique_ptr<ZHttpStreamedResponse>> send(ZHttpRequest request) = 0;
    // Closes the client: requests in flight and later ones fail with ClientException("HTTP client is closed").
    virtual void close() = 0;

    // Sends and reads the whole body.
    QCoro::Task<ZHttpResponse> fetch(ZHttpRequest request);
};
