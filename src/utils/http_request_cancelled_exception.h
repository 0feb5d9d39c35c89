#pragma once

#include "platform/errors/http_exceptions.h"

// The caller's cancel signal ended the request. Message "HTTP request was cancelled".
class ZHttpRequestCancelledException : public ClientException {
public:
    explicit ZHttpRequestCancelledException(QUrl uri);
    QString typeName() const override;
};
