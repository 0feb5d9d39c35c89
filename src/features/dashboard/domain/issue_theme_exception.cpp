/*
 * Turns the reason for a failed issue theme request into text and carries it, with an optional
 * message, inside the exception.
 */
#include "features/dashboard/domain/issue_theme_exception.h"

QString issueThemeErrorName(IssueThemeError error)
{
    switch (error) {
    case IssueThemeError::transport:
        return QStringLiteral("transport");
    case IssueThemeError::insufficientEvidence:
        return QStringLiteral("insufficientEvidence");
    }
    return QStringLiteral("transport");
}

// The base takes a copy of the message, or an empty string without one, before _detail takes it
// over by move; _detail still tells an absent message from an empty one.
IssueThemeException::IssueThemeException(IssueThemeError error, std::optional<QString> message)
    : ZException(message.value_or(QString())), _error(error), _detail(std::move(message))
{}

QString IssueThemeException::typeName() const { return QStringLiteral("IssueThemeException"); }

QString IssueThemeException::toString() const
{
    QString text = QStringLiteral("IssueThemeException(IssueThemeError.") + issueThemeErrorName(_error);
    if (_detail)
        text += QStringLiteral(": ") + *_detail;
    return text + QLatin1Char(')');
}
