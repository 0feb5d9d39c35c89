/*
 * Connects a data source object to the process-wide backend client: a start either takes over a
 * client that is already running, or builds a transport, fills in the settings left open and sets
 * a client up. The results go into a shared State, which the accessors read and dispose clears. An
 * ownership flag in it decides whether dispose shuts the process-wide client down or leaves it
 * running. client() and auth() throw until a start has succeeded and again after dispose, while
 * the two current-user getters answer with nothing in that case.
 */
#include "data/supabase/supabase_data_source.h"

#include "platform/backend/backend_client.h"
#include "platform/backend/file_secret_store.h"
#include "platform/backend/keychain_secret_store.h"
#include "platform/config/build_settings.h"
#include "platform/errors/z_exception.h"
#include "utils/deadline_http_client.h"
#include "utils/quenlar_logger.h"

// The client pointer refers to the process-wide instance and is not deleted through this struct.
// Taking over a running client leaves httpClient as it was, so the transport here is one this
// object created, not the one a reused client sends through.
struct ZSupabaseDataSource::State {
    std::shared_ptr<ZDeadlineHttpClient> httpClient;
    bool ownsClient = false;
    ZBackendClient *client = nullptr;
};

ZSupabaseDataSource::ZSupabaseDataSource(std::chrono::milliseconds requestTimeout, ZSupabaseDataSourceOptions options)
    : _requestTimeout(requestTimeout), _options(std::move(options)), _state(std::make_shared<State>())
{}

// Destruction does not shut the backend client down; an owner that wants this has to call dispose
// first.
ZSupabaseDataSource::~ZSupabaseDataSource() = default;

QCoro::Task<void> ZSupabaseDataSource::initialize(std::shared_ptr<const QuenlarLogger> logger)
{
    // The static coroutine receives its own copies and no `this`, so nothing it touches after a
    // suspension belongs to this object.
    return _initialize(_state, _requestTimeout, _options, std::move(logger));
}

QCoro::Task<void> ZSupabaseDataSource::_initialize(std::shared_ptr<State> state,
                                                   std::chrono::milliseconds requestTimeout,
                                                   ZSupabaseDataSourceOptions options,
                                                   std::shared_ptr<const QuenlarLogger> logger)
{
    logger->d(QStringLiteral("ZSupabaseDataSource.initialize: start"));
    // A running client keeps the settings it was started with: the timeout, address, key and
    // stores given to this object are not applied to it.
    if (ZBackendClient *existing = _initializedSupabase()) {
        state->client = existing;
        state->ownsClient = false;
        logger->d(QStringLiteral("ZSupabaseDataSource.initialize: reused=true"));
        co_return;
    }

    // The transport is put into the state before the wait below, so a dispose during the start can
    // already close it.
    auto httpClient = std::make_shared<ZDeadlineHttpClient>(requestTimeout);
    state->httpClient = httpClient;

    ZBackendClientOptions clientOptions;
    // Each setting falls back separately: options with only baseUrl filled in use that address
    // together with the anon key of the build.
    clientOptions.baseUrl = options.baseUrl.isEmpty() ? ZBuildSettings::backendUrl() : options.baseUrl;
    clientOptions.anonKey = options.anonKey.isEmpty() ? ZBuildSettings::backendAnonKey() : options.anonKey;
    clientOptions.transport = httpClient;
    clientOptions.secretStore =
        options.secretStore ? options.secretStore : std::make_shared<ZKeychainSecretStore>(QStringLiteral("Quenlar"));
    clientOptions.verifierFallbackStore = options.verifierFallbackStore
                                              ? options.verifierFallbackStore
                                              : std::make_shared<ZFileSecretStore>(ZFileSecretStore::defaultFolder());
    // The backend client logs method, path, status and failure types only; never tokens or bodies.
    clientOptions.logger = [logger](ZBackendLogLevel level, const QString &message) {
        switch (level) {
        case ZBackendLogLevel::debug:
            logger->d(message);
            break;
        case ZBackendLogLevel::info:
            logger->i(message);
            break;
        case ZBackendLogLevel::warning:
            logger->w(message);
            break;
        case ZBackendLogLevel::error:
            logger->e(message);
            break;
        }
    };

    ZBackendClient *client = nullptr;
    std::exception_ptr failure;
    try {
        client = co_await ZBackendClient::initializeInstance(std::move(clientOptions));
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        // The transport was made for this start alone, so it is closed before the original
        // exception goes on to the caller.
        httpClient->close();
        // While the start was suspended, dispose may have emptied this field or another start may
        // have replaced it; the comparison drops only the transport of this call.
        if (state->httpClient == httpClient)
            state->httpClient.reset();
        std::rethrow_exception(failure);
    }
    state->client = client;
    state->ownsClient = true;
    logger->d(QStringLiteral("ZSupabaseDataSource.initialize: done"));
}

QCoro::Task<void> ZSupabaseDataSource::dispose()
{
    State &state = *_state;
    std::exception_ptr failure;
    // A client taken over from elsewhere is left running for its owner, and an owned one that has
    // already gone is not shut down again.
    if (state.ownsClient && _initializedSupabase()) {
        try {
            ZBackendClient::shutdownInstance();
        } catch (...) {
            // The exception is held back so that the fields are still cleared and the transport is
            // still closed; it is rethrown at the end.
            failure = std::current_exception();
        }
    }
    state.ownsClient = false;
    state.client = nullptr;
    if (state.httpClient) {
        state.httpClient->close();
        state.httpClient.reset();
    }
    if (failure)
        std::rethrow_exception(failure);
    co_return;
}

bool ZSupabaseDataSource::ownsClient() const { return _state->ownsClient; }

std::shared_ptr<ZDeadlineHttpClient> ZSupabaseDataSource::httpClient() const { return _state->httpClient; }

ZBackendClient &ZSupabaseDataSource::client() const
{
    if (!_state->client)
        throw ZStateError(QStringLiteral("ZSupabaseDataSource used before initialize."));
    return *_state->client;
}

ZAuthClient &ZSupabaseDataSource::auth() const { return client().auth(); }

std::optional<ZAuthUser> ZSupabaseDataSource::currentUser() const
{
    // Asking before the start means "nobody is signed in" here, whereas going through auth() would
    // throw.
    if (!_state->client)
        return std::nullopt;
    return _state->client->auth().currentUser();
}

std::optional<QString> ZSupabaseDataSource::currentUserId() const
{
    if (!_state->client)
        return std::nullopt;
    // An id is given out only while a session exists as well: a user without a session, or one
    // with an empty id, counts as signed out.
    const auto session = _state->client->auth().currentSession();
    if (!session)
        return std::nullopt;
    const auto user = _state->client->auth().currentUser();
    if (!user || user->id.isEmpty())
        return std::nullopt;
    return user->id;
}

QMetaObject::Connection
ZSupabaseDataSource::onAuthStateChange(QObject *context, std::function<void(const ZAuthStateChange &)> listener) const
{
    // auth() throws ZStateError before a start, so a listener can only be added once the client is
    // set up.
    return auth().subscribe(context, std::move(listener));
}

ZBackendClient *ZSupabaseDataSource::_initializedSupabase() { return ZBackendClient::instance(); }
