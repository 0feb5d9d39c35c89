#pragma once

#include "platform/backend/auth_client.h"
#include "platform/backend/backend_context.h"
#include "platform/backend/postgrest_query_builder.h"
#include "platform/backend/secret_store.h"

#include <QList>
#include <QPair>
#include <QUrl>

#include <chrono>
#include <memory>

struct ZBackendClientOptions {
    QString baseUrl; // e.g. "https://abcd.example.co"; a trailing slash is dropped
    QString anonKey;
    std::shared_ptr<ZHttpClient> transport;
    // Where the session and the PKCE verifier are kept; nothing selects the operating system's credential store.
    std::shared_ptr<ZSecretStore> secretStore;
    // Where the PKCE verifier goes when `secretStore` does not answer (ZAuthClient::Options); null: memory only.
    std::shared_ptr<ZSecretStore> verifierFallbackStore;
    // Empty: "sb-<first label of the backend host>-auth-token".
    QString storageKey;
    ZBackendLogger logger;
    ZBackendClock clock; // empty: the system clock
    bool autoRefresh = true;
    std::chrono::milliseconds autoRefreshTick = std::chrono::seconds(30);
};

// The client of the hosted backend: authentication (auth()), the table interface (from()), remote procedures
// (rpc()), the addresses of edge functions and public storage objects. Every request goes through the given
// transport with the anonymous key as `apikey` and the session's access token (else the anonymous key) as bearer.
class ZBackendClient {
public:
    explicit ZBackendClient(ZBackendClientOptions options);
    ~ZBackendClient();
    ZBackendClient(const ZBackendClient &) = delete;
    ZBackendClient &operator=(const ZBackendClient &) = delete;

    // Restores the stored session; see ZAuthClient::initialize.
    QCoro::Task<void> initialize();
    // Stops the automatic refresh. The transport stays open: its owner closes it.
    void shutdown();

    ZAuthClient &auth() { return *_auth; }
    const ZAuthClient &auth() const { return *_auth; }

    // A request to `table` (a lower-case identifier; ZArgumentError otherwise).
    ZPostgrestQueryBuilder from(const QString &table) const;
    // POST /rest/v1/rpc/<name> with the parameters as one JSON object. The decoded answer; null for 204.
    QCoro::Task<nlohmann::json> rpc(const QString &name,
                                    const nlohmann::ordered_json &params = nlohmann::ordered_json::object()) const;

    // BASE/functions/v1/<name>; the name must be [a-z0-9_-]+ (ZArgumentError otherwise).
    QUrl functionUrl(const QString &name) const;
    // apikey and Authorization (the session's access token, else the anonymous key), for requests the caller
    // sends itself (edge functions).
    QList<QPair<QByteArray, QByteArray>> authHeaders() const;
    // BASE/storage/v1/object/public/<bucket>/<path>, each path segment percent-encoded. Empty, "." and ".."
    // segments are refused with ZArgumentError.
    QUrl storagePublicUrl(const QString &bucket, const QString &path) const;

    const QString &baseUrl() const { return _context->baseUrl; }
    std::shared_ptr<ZBackendContext> context() const { return _context; }

    // "sb-<first label of the host>-auth-token"
    static QString defaultStorageKey(const QString &baseUrl);

    // The process-wide instance: created and initialised once; instance() is null before and after.
    static QCoro::Task<ZBackendClient *> initializeInstance(ZBackendClientOptions options);
    static ZBackendClient *instance();
    static void shutdownInstance();

private:
    std::shared_ptr<ZBackendContext> _context;
    std::unique_ptr<ZAuthClient> _auth;
};
