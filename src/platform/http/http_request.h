#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QUrl>

#include <memory>

class ZAbortTrigger;

// One HTTP request whose body is held in memory. Header names keep the case they were given; lookups ignore case.
struct ZHttpRequest {
    QByteArray method = QByteArrayLiteral("GET");
    QUrl url;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    // Redirects are followed up to this count; 0 turns following off. A request that carries Authorization or
    // apikey follows only redirects to the same origin (scheme, host, port).
    int maxRedirects = 5;
    // Optional: when it fires, the request fails with RequestAbortedException.
    std::shared_ptr<ZAbortTrigger> abortTrigger;

    QByteArray header(const QByteArray &name) const;
    bool hasHeader(const QByteArray &name) const;
    void setHeader(const QByteArray &name, const QByteArray &value); // replaces any header of that name
    // Sets a text body: UTF-8 encoded, with "; charset=utf-8" added to the content type ("text/plain" when the
    // request has none).
    void setTextBody(const QString &text);
};

// True for a valid http or https URL with a host: the only URLs the HTTP clients send requests to.
bool isHttpOrHttpsUrl(const QUrl &url);
