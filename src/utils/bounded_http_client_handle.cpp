/*
 * Creates a client when none was given and remembers that, so the destructor closes that one and
 * leaves others open.
 */
#include "utils/bounded_http_client_handle.h"

#include "utils/bounded_http_client.h"

ZBoundedHttpClientHandle::ZBoundedHttpClientHandle(std::shared_ptr<ZBoundedHttpClient> client)
    : _client(std::move(client))
{
    if (!_client) {
        _client = std::make_shared<ZBoundedHttpClient>();
        _owned = true;
    }
}

ZBoundedHttpClientHandle::~ZBoundedHttpClientHandle()
{
    if (_owned)
        _client->close();
}
