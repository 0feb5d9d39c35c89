#pragma once

#include "platform/errors/z_exception.h"

#include <QString>

#include <optional>

// Why no issue theme came: the request failed, got no answer or an unusable one (transport), or the backend found
// too little evidence to name a theme (insufficientEvidence).
enum class IssueThemeError {
    transport,
    insufficientEvidence,
};

// The failure of an issue theme request. Text form: "IssueThemeException(IssueThemeError.transport: <message>)",
// without ": <message>" when there is none.
class IssueThemeException : public ZException {
public:
    explicit IssueThemeException(IssueThemeError error, std::optional<QString> message = std::nullopt);

    IssueThemeError error() const { return _error; }
    const std::optional<QString> &detail() const { return _detail; }
    QString typeName() const override;
    QString toString() const override;

private:
    IssueThemeError _error;
    std::optional<QString> _detail;
};

// "transport", "insufficientEvidence"
QString issueThemeErrorName(IssueThemeError error);
