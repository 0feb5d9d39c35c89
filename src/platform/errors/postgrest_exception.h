#pragma once

#include "platform/errors/z_exception.h"

#include <optional>

// The failure of the backend client's table and procedure interface (PostgREST): message, code, details, hint.
// Text form: "PostgrestException(message: ..., code: ..., details: ..., hint: ...)".
class PostgrestException : public ZException {
public:
    PostgrestException(QString message, QString code = {}, QString details = {}, QString hint = {},
                       std::optional<int> httpStatus = std::nullopt);
    const QString &code() const { return _code; }
    const QString &details() const { return _details; }
    const QString &hint() const { return _hint; }
    std::optional<int> httpStatus() const { return _httpStatus; }
    QString typeName() const override;
    QString toString() const override;

private:
    QString _code;
    QString _details;
    QString _hint;
    std::optional<int> _httpStatus;
};

bool isDatabaseFailure(const std::exception_ptr &error);
