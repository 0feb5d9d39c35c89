/*
 * Waits for the response head through send(), then drains the body into one buffered response.
 */
#include "platform/http/http_client.h"

QCoro::Task<ZHttpResponse> ZHttpClient::fetch(ZHttpRequest request)
{
    auto streamed = co_await send(std::move(request));
    ZHttpResponse response;
    response.head = streamed->head();
    response.body = co_await streamed->readAll();
    co_return response;
}
