#pragma once

#include <QString>
#include <QUrl>

#include <optional>

// A crash-report DSN: "{scheme}://{public_key}[:{secret}]@{host}[:{port}]{path}/{project_id}".
class ZCrashDsn {
public:
    // Nothing for an empty or malformed DSN (no http(s) scheme, no key, no host or no project id).
    static std::optional<ZCrashDsn> parse(const QString &dsn);

    const QString &publicKey() const { return _publicKey; }
    const QString &secret() const { return _secret; }
    const QString &projectId() const { return _projectId; }
    // "{scheme}://{host}[:{port}]{path}/api/{project_id}/envelope/"
    const QUrl &envelopeUrl() const { return _envelopeUrl; }
    // The value of the X-Sentry-Auth header for a client "<name>/<version>".
    QString authHeader(const QString &client) const;

private:
    QString _publicKey;
    QString _secret;
    QString _projectId;
    QUrl _envelopeUrl;
};
