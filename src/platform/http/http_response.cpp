#include "platform/http/http_response.h"

#include <algorithm>

QByteArray ZHttpResponseHead::header(const QByteArray &name) const
{
    for (const auto &h : headers) {
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return h.second;
    }
    return {};
}

bool ZHttpResponseHead::hasHeader(const QByteArray &name) const
{
    for (const auto &h : headers) {
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QCoro::Task<QByteArray> ZHttpStreamedResponse::readAll()
{
    // Room for the length the answer announces, so that it is not copied again as it grows; what a peer announces
    // is not trusted beyond a few megabytes (the body still grows past it as it comes).
    constexpr qint64 kMostReservedUpFront = 8 * 1024 * 1024;
    QByteArray body;
    if (const std::optional<qint64> announced = head().contentLength; announced && *announced > 0)
        body.reserve(qsizetype(std::min(*announced, kMostReservedUpFront)));
    while (auto chunk = co_await readChunk())
        body += *chunk;
    co_return body;
}
