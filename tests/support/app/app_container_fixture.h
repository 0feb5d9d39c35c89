#pragma once

#include "platform/state/override.h"
#include "platform/state/provider_container.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <chrono>
#include <memory>
#include <vector>

class QuenlarLogger;
class ZConnection;
class ZDesign;
class ZMemorySecretStore;
class ZScheduler;
class ZSharedPrefsDataSource;
class ZSupabaseDataSource;

namespace test_support {

class LocalBackend;

// The application's provider container as start-up builds it (the five overrides), pointed at a local backend,
// with the session kept in memory, the preferences in a temporary file and every log line captured.
//
//     LocalBackend backend({.seedDemo = true});
//     AppContainer app(backend);
//     runTask(app.signIn(backend.demoEmail(), backend.demoPassword()));
//     auto repo = app.container().read(restaurantRepositoryProvider);
class AppContainer {
public:
    struct Options {
        std::chrono::milliseconds requestTimeout = std::chrono::seconds(12);
        std::vector<ZOverride> overrides; // added after the five of start-up
        bool setAsAppContainer = true; // also set the process-wide appContainer()
        // Where the session is kept; pass another container's secretStorePointer() to model a restart.
        std::shared_ptr<ZMemorySecretStore> secretStore;
        // Where the PKCE verifier goes when `secretStore` does not answer; pass another container's
        // verifierFallbackStorePointer() to model a restart.
        std::shared_ptr<ZMemorySecretStore> verifierFallbackStore;
        // The preferences file; empty: one in the container's own temporary folder. Give two containers the same
        // file (in a folder that outlives both) to model a restart.
        QString prefsFile;
        // The container's source of delayed callbacks (the automatic retries); empty: real timers.
        std::shared_ptr<ZScheduler> scheduler;
        // The anonymous key the console sends; empty: the backend's own.
        QString anonKey;
    };

    explicit AppContainer(LocalBackend &backend);
    AppContainer(LocalBackend &backend, Options options);
    ~AppContainer();
    AppContainer(const AppContainer &) = delete;
    AppContainer &operator=(const AppContainer &) = delete;

    ZProviderContainer &container() { return *_container; }
    ZSupabaseDataSource &dataSource() { return *_dataSource; }
    ZSharedPrefsDataSource &prefs() { return *_prefs; }
    std::shared_ptr<QuenlarLogger> logger() const { return _logger; }
    ZMemorySecretStore &secretStore() { return *_secretStore; }
    std::shared_ptr<ZMemorySecretStore> secretStorePointer() const { return _secretStore; }
    ZMemorySecretStore &verifierFallbackStore() { return *_verifierFallbackStore; }
    std::shared_ptr<ZMemorySecretStore> verifierFallbackStorePointer() const { return _verifierFallbackStore; }
    QString prefsPath() const;

    // Every line logged so far, one entry per log call (its framed lines joined by "\n").
    QStringList logEntries() const;
    bool logged(const QString &fragment) const;
    // The message of one log entry without its frame, long lines joined again.
    static QString unframed(const QString &entry);

    // Signs in through the backend client, as the authentication repository would.
    QCoro::Task<void> signIn(const QString &email, const QString &password);

private:
    std::shared_ptr<QStringList> _log;
    std::shared_ptr<QuenlarLogger> _logger;
    std::shared_ptr<ZMemorySecretStore> _secretStore;
    std::shared_ptr<ZMemorySecretStore> _verifierFallbackStore;
    std::shared_ptr<ZSupabaseDataSource> _dataSource;
    std::shared_ptr<ZSharedPrefsDataSource> _prefs;
    std::shared_ptr<ZDesign> _design;
    std::shared_ptr<ZConnection> _connection;
    QTemporaryDir _dir;
    QString _prefsPath;
    std::unique_ptr<ZProviderContainer> _container;
    bool _isAppContainer = false;
};

} // namespace test_support
