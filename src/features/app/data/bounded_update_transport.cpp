/*
 * Passes a download with its size and time limits to the shared HTTP client and returns the body
 * of a successful response.
 */
#include "features/app/data/bounded_update_transport.h"

#include "platform/errors/http_exceptions.h"
#include "utils/bounded_http_client.h"

ZBoundedUpdateTransport::ZBoundedUpdateTransport(std::shared_ptr<ZBoundedHttpClient> client)
    : _client(std::move(client))
{}

QCoro::Task<QByteArray> ZBoundedUpdateTransport::fetch(QUrl url, qint64 maxBytes, std::chrono::milliseconds timeout)
{
    // The client is held by this frame, so the request outlives a dropped transport.
    const std::shared_ptr<ZBoundedHttpClient> client = _client;
    ZBoundedHttpClient::SendOptions options;
    // Copied rather than moved, as the exception below needs url again.
    options.uri = url;
    options.timeout = timeout;
    options.safety = ZHttpRequestSafety::idempotent;
    options.maxResponseBytes = maxBytes;
    const ZHttpResponse response = co_await client->send(std::move(options));
    // A 204 still returns its body, while a 304 or 404 throws instead of passing its body off as
    // the download.
    if (response.statusCode() < 200 || response.statusCode() > 299)
        throw ClientException(QStringLiteral("Unexpected status ") + QString::number(response.statusCode()), url);
    co_return response.body;
}
