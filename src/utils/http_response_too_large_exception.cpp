/*
 * Names the limit in the message, not the size received, and keeps it for callers to read.
 */
#include "utils/http_response_too_large_exception.h"

ZHttpResponseTooLargeException::ZHttpResponseTooLargeException(QUrl uri, qint64 maxBytes)
    : ClientException(QStringLiteral("HTTP response exceeds the %1-byte limit").arg(maxBytes), std::move(uri)),
      _maxBytes(maxBytes)
{}

QString ZHttpResponseTooLargeException::typeName() const { return QStringLiteral("ZHttpResponseTooLargeException"); }
