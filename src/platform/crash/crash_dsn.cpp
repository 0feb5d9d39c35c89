/*
 * Parses a crash-report DSN and derives from it the envelope URL and the auth header.
 */
#include "platform/crash/crash_dsn.h"

std::optional<ZCrashDsn> ZCrashDsn::parse(const QString &dsn)
{
    const QString trimmed = dsn.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    const QUrl url(trimmed, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return std::nullopt;
    if (url.userName().isEmpty() || url.host().isEmpty() || url.hasQuery() || url.hasFragment())
        return std::nullopt;
    QString path = url.path();
    // Without this, a path of "/42/" would give an empty project id.
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    // For "/sub/42" the id is "42" and the endpoint path "/sub/api/42/envelope/"; for "/42" the
    // prefix is empty.
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const QString projectId = path.mid(slash + 1);
    if (projectId.isEmpty())
        return std::nullopt;

    ZCrashDsn result;
    result._publicKey = url.userName();
    result._secret = url.password();
    result._projectId = projectId;
    // Built from single parts, so the key and secret stay out of the URL.
    QUrl endpoint;
    endpoint.setScheme(scheme);
    endpoint.setHost(url.host());
    // port() is -1 when the DSN names none, which leaves the endpoint's port unset too.
    endpoint.setPort(url.port());
    endpoint.setPath(path.left(slash) + QStringLiteral("/api/") + projectId + QStringLiteral("/envelope/"));
    result._envelopeUrl = endpoint;
    return result;
}

QString ZCrashDsn::authHeader(const QString &client) const
{
    // The two-argument arg() fills both places in one pass, so a "%2" inside `client` stays as it
    // is.
    QString header = QStringLiteral("Sentry sentry_version=7, sentry_client=%1, sentry_key=%2").arg(client, _publicKey);
    if (!_secret.isEmpty())
        header += QStringLiteral(", sentry_secret=") + _secret;
    return header;
}
