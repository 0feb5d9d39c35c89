#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QUrl>

#include <QCoroTask>

#include <optional>

// The head of a response, available as soon as the status line and headers arrived.
struct ZHttpResponseHead {
    int statusCode = 0;
    QByteArray reasonPhrase;
    QList<QPair<QByteArray, QByteArray>> headers; // names in lower case
    std::optional<qint64> contentLength;
    QUrl finalUrl; // after redirects
    bool isRedirect = false;

    QByteArray header(const QByteArray &name) const; // case-insensitive; empty when absent
    bool hasHeader(const QByteArray &name) const;
};

// A fully read response (the convenience form of the streamed one).
struct ZHttpResponse {
    ZHttpResponseHead head;
    QByteArray body;
    int statusCode() const { return head.statusCode; }
};

// A response whose body arrives in chunks. Reading after a failure rethrows the failure; reading after the end
// gives nothing. abort() ends the body with RequestAbortedException for a pending or later read.
class ZHttpStreamedResponse {
public:
    virtual ~ZHttpStreamedResponse() = default;
    virtual const ZHttpResponseHead &head() const = 0;
    // The next chunk of the body, or nothing at its end.
    virtual QCoro::Task<std::optional<QByteArray>> readChunk() = 0;
    virtual void abort() = 0;

    // Reads the whole remaining body.
    QCoro::Task<QByteArray> readAll();
};
