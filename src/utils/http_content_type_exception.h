#pragma once

#include "platform/errors/http_exceptions.h"

#include <optional>

// A successful response whose content type is not one of the accepted ones (absent when it had none).
class ZHttpContentTypeException : public ClientException {
public:
    ZHttpContentTypeException(std::optional<QString> contentType, QUrl uri);
    const std::optional<QString> &contentType() const { return _contentType; }
    QString typeName() const override;

private:
    std::optional<QString> _contentType;
};
