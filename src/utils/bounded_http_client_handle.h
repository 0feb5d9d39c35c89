#pragma once

#include <memory>

class ZBoundedHttpClient;

// The HTTP client of a repository that may be handed one: the given client, or a private one with the client's
// defaults that is closed when the handle goes (a shared client is closed by its provider instead).
class ZBoundedHttpClientHandle {
public:
    explicit ZBoundedHttpClientHandle(std::shared_ptr<ZBoundedHttpClient> client);
    ~ZBoundedHttpClientHandle();
    ZBoundedHttpClientHandle(const ZBoundedHttpClientHandle &) = delete;
    ZBoundedHttpClientHandle &operator=(const ZBoundedHttpClientHandle &) = delete;

    ZBoundedHttpClient &operator*() const { return *_client; }
    ZBoundedHttpClient *operator->() const { return _client.get(); }
    const std::shared_ptr<ZBoundedHttpClient> &get() const { return _client; }
    bool isOwned() const { return _owned; }

private:
    std::shared_ptr<ZBoundedHttpClient> _client;
    bool _owned = false;
};
