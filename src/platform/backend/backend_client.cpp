/*
 * Checks the options, fills one shared context from them and hands that context to the
 * authentication client, the table queries and the remote procedures, so all of them see the same
 * address, keys and current access token. Requests read the bearer from the context at the moment
 * they are built. The addresses of functions and storage objects are only computed here, and their
 * callers send the requests. An optional process-wide client is built on top: initializeInstance()
 * must complete before instance() gives anything, and shutdownInstance() clears it again.
 */
#include "platform/backend/backend_client.h"

#include "platform/backend/backend_error_parser.h"
#include "platform/backend/keychain_secret_store.h"
#include "platform/backend/postgrest_encoding.h"
#include "platform/errors/z_exception.h"

#include <QRegularExpression>

namespace {

// Returns a reference to the one owning pointer, so callers can set or reset it in place. It
// starts out null.
std::unique_ptr<ZBackendClient> &processInstance()
{
    static std::unique_ptr<ZBackendClient> client;
    return client;
}

// Takes the context and the request by value: both then live in the coroutine's frame and stay
// valid while it is suspended, even if the client is destroyed meanwhile.
QCoro::Task<nlohmann::json> sendRpc(std::shared_ptr<ZBackendContext> context, ZHttpRequest request)
{
    const ZHttpResponse response = co_await ZPostgrestQueryBuilder::send(context, std::move(request));
    // An empty or blank body, as with 204, is a JSON null and not a parse failure.
    if (response.body.trimmed().isEmpty())
        co_return nlohmann::json();
    // With exceptions off, the parser marks bad input as discarded, which lets the failure be
    // reported as a ZFormatException instead of the library's own type.
    auto json = nlohmann::json::parse(response.body.cbegin(), response.body.cend(), nullptr, false);
    if (json.is_discarded())
        throw ZFormatException(QStringLiteral("The remote procedure answered with a body that is not JSON"));
    co_return json;
}

} // namespace

ZBackendClient::ZBackendClient(ZBackendClientOptions options) : _context(std::make_shared<ZBackendContext>())
{
    QString base = options.baseUrl.trimmed();
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    const QUrl parsed(base, QUrl::StrictMode);
    if (!parsed.isValid() || (parsed.scheme() != QLatin1String("http") && parsed.scheme() != QLatin1String("https"))
        || parsed.host().isEmpty())
        throw ZArgumentError(QStringLiteral("baseUrl"), QStringLiteral("Must be an http or https URL."), base);
    // Both checks run before anything is moved out of the options or the authentication client
    // exists.
    if (!options.transport)
        throw ZArgumentError(QStringLiteral("transport"), QStringLiteral("Must not be null."));

    _context->baseUrl = base;
    _context->anonKey = options.anonKey.toUtf8();
    _context->transport = std::move(options.transport);
    _context->logger = std::move(options.logger);
    _context->clock = std::move(options.clock);

    ZAuthClient::Options authOptions;
    authOptions.secretStore = options.secretStore ? std::move(options.secretStore)
                                                  : std::make_shared<ZKeychainSecretStore>(QStringLiteral("Quenlar"));
    authOptions.verifierFallbackStore = std::move(options.verifierFallbackStore);
    // The key decides where a stored session is looked up, so a different key means an earlier
    // session is not found.
    authOptions.storageKey = options.storageKey.isEmpty() ? defaultStorageKey(base) : options.storageKey;
    authOptions.autoRefresh = options.autoRefresh;
    authOptions.autoRefreshTick = options.autoRefreshTick;
    // Built last, because it receives the context and should find it already filled.
    _auth = std::make_unique<ZAuthClient>(_context, std::move(authOptions));
}

ZBackendClient::~ZBackendClient() = default;

QCoro::Task<void> ZBackendClient::initialize() { return _auth->initialize(); }

void ZBackendClient::shutdown() { _auth->stopAutoRefresh(); }

ZPostgrestQueryBuilder ZBackendClient::from(const QString &table) const
{
    return ZPostgrestQueryBuilder(_context, table);
}

// Not a coroutine itself: a bad name throws here, at the call, and `params` is turned into text
// before the return, so the reference need not outlive the call. Only sendRpc() suspends.
QCoro::Task<nlohmann::json> ZBackendClient::rpc(const QString &name, const nlohmann::ordered_json &params) const
{
    ZPostgrestEncoding::requireIdentifier(name, QStringLiteral("name"));
    ZHttpRequest request;
    request.method = "POST";
    request.url = _context->url(QStringLiteral("/rest/v1/rpc/") + name);
    request.setHeader("apikey", _context->anonKey);
    request.setHeader("Authorization", _context->bearer());
    request.setHeader("Accept", "application/json");
    request.setHeader("Content-Profile", _context->schema);
    request.setHeader("Content-Type", "application/json");
    // A null `params` is sent as {}, since the parameters travel as one object. The ordered type
    // keeps the keys in the order the caller added them.
    request.body = QByteArray::fromStdString((params.is_null() ? nlohmann::ordered_json::object() : params).dump());
    return sendRpc(_context, std::move(request));
}

QUrl ZBackendClient::functionUrl(const QString &name) const
{
    static const QRegularExpression functionName(QStringLiteral("^[a-z0-9_-]+$"));
    if (!functionName.match(name).hasMatch())
        throw ZArgumentError(QStringLiteral("name"), QStringLiteral("Must be a function name."), name);
    return _context->url(QStringLiteral("/functions/v1/") + name);
}

QList<QPair<QByteArray, QByteArray>> ZBackendClient::authHeaders() const
{
    return {{"apikey", _context->anonKey}, {"Authorization", _context->bearer()}};
}

QUrl ZBackendClient::storagePublicUrl(const QString &bucket, const QString &path) const
{
    QStringList segments{bucket};
    // Splitting comes before encoding so that the separators survive: "a b/c.png" ends as
    // "a%20b/c.png". A leading, trailing or doubled slash yields an empty segment, as does an
    // empty path, and the loop refuses it.
    segments += path.split(QLatin1Char('/'));
    QStringList encoded;
    for (const QString &segment : segments) {
        if (segment.isEmpty() || segment == QLatin1String(".") || segment == QLatin1String(".."))
            throw ZArgumentError(QStringLiteral("path"), QStringLiteral("Must be a relative object path."),
                                 bucket + QLatin1Char('/') + path);
        encoded << QString::fromLatin1(QUrl::toPercentEncoding(segment));
    }
    return _context->url(QStringLiteral("/storage/v1/object/public/") + encoded.join(QLatin1Char('/')));
}

QString ZBackendClient::defaultStorageKey(const QString &baseUrl)
{
    const QString host = QUrl(baseUrl).host();
    return QStringLiteral("sb-") + host.section(QLatin1Char('.'), 0, 0) + QStringLiteral("-auth-token");
}

QCoro::Task<ZBackendClient *> ZBackendClient::initializeInstance(ZBackendClientOptions options)
{
    if (processInstance())
        throw ZStateError(QStringLiteral("The backend client is already initialised."));
    auto client = std::make_unique<ZBackendClient>(std::move(options));
    co_await client->initialize();
    // Checked again because another call may have installed its client while this one was
    // suspended; without it, that client would be replaced and pointers to it would dangle.
    if (processInstance())
        throw ZStateError(QStringLiteral("The backend client is already initialised."));
    processInstance() = std::move(client);
    co_return processInstance().get();
}

ZBackendClient *ZBackendClient::instance() { return processInstance().get(); }

void ZBackendClient::shutdownInstance()
{
    // The reference is to the static pointer itself, so reset() makes instance() null. Pointers
    // handed out earlier are invalid from then on.
    if (auto &client = processInstance()) {
        client->shutdown();
        client.reset();
    }
}
