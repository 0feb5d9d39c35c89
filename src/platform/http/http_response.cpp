#include "platform/http/http_response.h"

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
    QByteArray body;
    while (auto chunk = co_await readChunk())
        body += *chunk;
    co_return body;
}
