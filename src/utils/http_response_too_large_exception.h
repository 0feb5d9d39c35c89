#pragma once

#include "platform/errors/http_exceptions.h"

// The declared length or the received bytes of a response body exceed the allowed size.
class ZHttpResponseTooLargeException : public ClientException {
public:
    ZHttpResponseTooLargeException(QUrl uri, qint64 maxBytes);
    qint64 maxBytes() const { return _maxBytes; }
    QString typeName() const override;

private:
    qint64 _maxBytes;
};
