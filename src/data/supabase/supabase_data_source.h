#pragma once

#include "platform/backend/auth_state_change.h"
#include "platform/backend/auth_user.h"
#include "platform/backend/secret_store.h"

#include <QMetaObject>
#include <QString>

#include <QCoroTask>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QObject;
class QuenlarLogger;
class ZAuthClient;
class ZBackendClient;
class ZDeadlineHttpClient;

// Where the backend lives and where its session is kept; the defaults are the build settings and the operating
// system's credential store.
struct ZSupabaseDataSourceOptions {
    QString baseUrl; // empty: ZBuildSettings::backendUrl()
    QString anonKey; // empty: ZBuildSettings::backendAnonKey()
    std::shared_ptr<ZSecretStore> secretStore; // null: the credential store
    // Where the PKCE verifier goes when the credential store does not answer; null: the console's own secrets
    // folder (ZFileSecretStore::defaultFolder()).
    std::shared_ptr<ZSecretStore> verifierFallbackStore;
};

// The one handle on the hosted backend. `initialize` sets up the process-wide backend client with a
// ZDeadlineHttpClient as its transport (or takes over the client another data source of this process already set
// up); repositories then use `client()` for table queries and procedures.
class ZSupabaseDataSource {
public:
    explicit ZSupabaseDataSource(std::chrono::milliseconds requestTimeout, ZSupabaseDataSourceOptions options = {});
    ~ZSupabaseDataSource();
    ZSupabaseDataSource(const ZSupabaseDataSource &) = delete;
    ZSupabaseDataSource &operator=(const ZSupabaseDataSource &) = delete;

    // The backend client keeps `logger` for as long as it runs.
    QCoro::Task<void> initialize(std::shared_ptr<const QuenlarLogger> logger);
    // Shuts the backend client down when this data source set it up, and closes its HTTP client (failing the
    // requests still in flight). A second call does nothing further.
    QCoro::Task<void> dispose();

    std::chrono::milliseconds requestTimeout() const { return _requestTimeout; }
    bool ownsClient() const;
    bool hasHttpClient() const { return httpClient() != nullptr; }
    // The transport this data source created, while it has one.
    std::shared_ptr<ZDeadlineHttpClient> httpClient() const;

    ZBackendClient &client() const;
    ZAuthClient &auth() const;
    std::optional<ZAuthUser> currentUser() const;
    std::optional<QString> currentUserId() const;
    // A new listener first receives the most recent state; it is called until `context` is destroyed or the
    // connection is closed.
    QMetaObject::Connection onAuthStateChange(QObject *context,
                                              std::function<void(const ZAuthStateChange &)> listener) const;

    // The process-wide backend client when it has been initialised.
    static ZBackendClient *_initializedSupabase();

private:
    // What a call sets up; a call holds it, so it may finish after this data source is gone.
    struct State;

    static QCoro::Task<void> _initialize(std::shared_ptr<State> state, std::chrono::milliseconds requestTimeout,
                                         ZSupabaseDataSourceOptions options,
                                         std::shared_ptr<const QuenlarLogger> logger);

    std::chrono::milliseconds _requestTimeout;
    ZSupabaseDataSourceOptions _options;
    std::shared_ptr<State> _state;
};
