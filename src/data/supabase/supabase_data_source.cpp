#include "data/supabase/supabase_data_source.h"

#include "platform/backend/backend_client.h"
#include "platform/backend/keychain_secret_store.h"
#include "platform/config/build_settings.h"
#include "platform/errors/z_exception.h"
#include "utils/deadline_http_client.h"
#include "utils/quenlar_logger.h"

ZSupabaseDataSource::ZSupabaseDataSource(std::chrono::milliseconds requestTimeout, ZSupabaseDataSourceOptions options)
    : _requestTimeout(requestTimeout), _options(std::move(options))
{}

ZSupabaseDataSource::~ZSupabaseDataSource() = default;

QCoro::Task<void> ZSupabaseDataSource::initialize(const QuenlarLogger &logger)
{
    logger.d(QStringLiteral("ZSupabaseDataSource.initialize: start"));
    if (ZBackendClient *existing = _initializedSupabase()) {
        _client = existing;
        _ownsClient = false;
        logger.d(QStringLiteral("ZSupabaseDataSource.initialize: reused=true"));
        co_return;
    }

    auto httpClient = std::make_shared<ZDeadlineHttpClient>(_requestTimeout);
    _httpClient = httpClient;

    ZBackendClientOptions options;
    options.baseUrl = _options.baseUrl.isEmpty() ? ZBuildSettings::backendUrl() : _options.baseUrl;
    options.anonKey = _options.anonKey.isEmpty() ? ZBuildSettings::backendAnonKey() : _options.anonKey;
    options.transport = httpClient;
    options.secretStore =
        _options.secretStore ? _options.secretStore : std::make_shared<ZKeychainSecretStore>(QStringLiteral("Quenlar"));
    // The backend client logs method, path, status and failure types only; never tokens or bodies.
    const QuenlarLogger *log = &logger;
    options.logger = [log](ZBackendLogLevel level, const QString &message) {
        switch (level) {
        case ZBackendLogLevel::debug:
            log->d(message);
            break;
        case ZBackendLogLevel::info:
            log->i(message);
            break;
        case ZBackendLogLevel::warning:
            log->w(message);
            break;
        case ZBackendLogLevel::error:
            log->e(message);
            break;
        }
    };

    ZBackendClient *client = nullptr;
    std::exception_ptr failure;
    try {
        client = co_await ZBackendClient::initializeInstance(std::move(options));
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        httpClient->close();
        if (_httpClient == httpClient)
            _httpClient.reset();
        std::rethrow_exception(failure);
    }
    _client = client;
    _ownsClient = true;
    logger.d(QStringLiteral("ZSupabaseDataSource.initialize: done"));
}

QCoro::Task<void> ZSupabaseDataSource::dispose()
{
    std::exception_ptr failure;
    if (_ownsClient && _initializedSupabase()) {
        try {
            ZBackendClient::shutdownInstance();
        } catch (...) {
            failure = std::current_exception();
        }
    }
    _ownsClient = false;
    _client = nullptr;
    if (_httpClient) {
        _httpClient->close();
        _httpClient.reset();
    }
    if (failure)
        std::rethrow_exception(failure);
    co_return;
}

ZBackendClient &ZSupabaseDataSource::client() const
{
    if (!_client)
        throw ZStateError(QStringLiteral("ZSupabaseDataSource used before initialize."));
    return *_client;
}

ZAuthClient &ZSupabaseDataSource::auth() const { return client().auth(); }

std::optional<ZAuthUser> ZSupabaseDataSource::currentUser() const
{
    if (!_client)
        return std::nullopt;
    return _client->auth().currentUser();
}

std::optional<QString> ZSupabaseDataSource::currentUserId() const
{
    if (!_client)
        return std::nullopt;
    const auto session = _client->auth().currentSession();
    if (!session)
        return std::nullopt;
    const auto user = _client->auth().currentUser();
    if (!user || user->id.isEmpty())
        return std::nullopt;
    return user->id;
}

QMetaObject::Connection
ZSupabaseDataSource::onAuthStateChange(QObject *context, std::function<void(const ZAuthStateChange &)> listener) const
{
    return auth().subscribe(context, std::move(listener));
}

ZBackendClient *ZSupabaseDataSource::_initializedSupabase() { return ZBackendClient::instance(); }
