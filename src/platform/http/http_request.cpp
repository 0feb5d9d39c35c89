/*
 * Looks up and edits request headers without regard to case, prepares text bodies, and decides
 * which URLs may be requested.
 */
#include "platform/http/http_request.h"

#include <QString>

QByteArray ZHttpRequest::header(const QByteArray &name) const
{
    for (const auto &h : headers) {
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return h.second;
    }
    // An absent header and an empty one look alike here; hasHeader() tells them apart.
    return {};
}

bool ZHttpRequest::hasHeader(const QByteArray &name) const
{
    for (const auto &h : headers) {
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

void ZHttpRequest::setHeader(const QByteArray &name, const QByteArray &value)
{
    // Removes duplicates in any case before appending, so one entry of that name remains, at the
    // end of the list.
    headers.removeIf([&](const auto &h) { return h.first.compare(name, Qt::CaseInsensitive) == 0; });
    headers.append({name, value});
}

void ZHttpRequest::setTextBody(const QString &text)
{
    body = text.toUtf8();
    QByteArray type = header("Content-Type");
    if (type.isEmpty())
        type = QByteArrayLiteral("text/plain");
    // "application/json" becomes "application/json; charset=utf-8"; a charset already named is
    // kept, though the body is UTF-8 either way.
    if (!type.toLower().contains("charset="))
        type += QByteArrayLiteral("; charset=utf-8");
    setHeader("Content-Type", type);
}

bool isHttpOrHttpsUrl(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
           && !url.host().isEmpty();
}
