#pragma once

#include "platform/http/http_client.h"

#include <QCoroTask>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

enum class ZBackendLogLevel {
    debug,
    info,
    warning,
    error
};

// Receives the backend client's log lines. No line carries a password, a token, a token hash or a PKCE verifier.
using ZBackendLogger = std::function<void(ZBackendLogLevel, const QString &)>;
// The current time in Unix milliseconds; tests inject a fake one.
using ZBackendClock = std::function<qint64()>;

// What every part of the backend client shares: where the backend is, how to reach it, and the bearer token of the
// current session. Coroutines hold it by shared_ptr, so a request that outlives its client stays valid.
struct ZBackendContext {
    QString baseUrl; // without a trailing slash
    QByteArray anonKey;
    QByteArray schema = QByteArrayLiteral("public");
    std::shared_ptr<ZHttpClient> transport;
    ZBackendLogger logger;
    ZBackendClock clock;
    // The access token of the current session; empty without one (then the anonymous key is the bearer).
    QByteArray accessToken;
    // Set by the authentication client: after the backend refused `rejectedToken` (HTTP 401), renews the session
    // once and completes with true when a newer access token is in place to repeat the request with. A refresh
    // that the service refuses ends the session (a forced sign-out); one that did not complete gives false.
    std::function<QCoro::Task<bool>(QByteArray rejectedToken)> renewSession;

    QUrl url(const QString &path) const; // baseUrl + path (path starts with '/'; a query may follow)
    QByteArray bearer() const; // "Bearer <access token | anon key>"
    qint64 nowMs() const;
    qint64 nowSeconds() const { return nowMs() / 1000; }
    void log(ZBackendLogLevel level, const QString &line) const;
};
