/*
 * Supplies the shared defaults of requests: the anonymous key when no access token is set, the
 * system clock without an injected one, and silence without a logger.
 */
#include "platform/backend/backend_context.h"

#include <QDateTime>

QUrl ZBackendContext::url(const QString &path) const { return QUrl(baseUrl + path, QUrl::StrictMode); }

QByteArray ZBackendContext::bearer() const
{
    return QByteArrayLiteral("Bearer ") + (accessToken.isEmpty() ? anonKey : accessToken);
}

qint64 ZBackendContext::nowMs() const { return clock ? clock() : QDateTime::currentMSecsSinceEpoch(); }

void ZBackendContext::log(ZBackendLogLevel level, const QString &line) const
{
    if (logger)
        logger(level, line);
}
