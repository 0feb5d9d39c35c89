/*
 * Builds the shared HTTP client when its provider is evaluated and ties its closing to the
 * provider's disposal.
 */
#include "providers/data_providers.h"

#include "utils/bounded_http_client.h"

const ZProvider<std::shared_ptr<ZBoundedHttpClient>> boundedHttpClientProvider{
    QStringLiteral("boundedHttpClientProvider"), [](ZRef &ref) {
        auto client = std::make_shared<ZBoundedHttpClient>();
        ref.onDispose([client] { client->close(); });
        return client;
    }};
