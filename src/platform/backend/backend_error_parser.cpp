/*
 * Reads an error answer leniently and picks the exception type from its status and body. Both
 * parsers first try the body as a JSON object; failing that, they quote its beginning, or the
 * status when it is blank. The exceptions are returned as pointers, not thrown, so the caller
 * decides when to raise them. Quoted messages, details and hints are cut to a common limit.
 */
#include "platform/backend/backend_error_parser.h"

#include "platform/errors/auth_exceptions.h"
#include "platform/errors/postgrest_exception.h"

#include <nlohmann/json.hpp>

namespace {

constexpr qsizetype maxQuotedBody = 500;

// Arrays, bare strings and numbers count as no object, so callers can look up members without
// checking the type again.
std::optional<nlohmann::json> jsonObject(const QByteArray &body)
{
    auto json = nlohmann::json::parse(body.cbegin(), body.cend(), nullptr, false);
    if (json.is_discarded() || !json.is_object())
        return std::nullopt;
    return json;
}

// A member of another type counts as absent: a numeric code gives an empty string here, while
// textOf() would give its digits.
QString stringOf(const nlohmann::json &json, const char *name)
{
    const auto it = json.find(name);
    if (it == json.end() || !it->is_string())
        return {};
    return QString::fromStdString(it->get<std::string>());
}

// Text of a member that may be a string, null or any other JSON value; a null QString when absent or null.
QString textOf(const nlohmann::json &json, const char *name)
{
    const auto it = json.find(name);
    if (it == json.end() || it->is_null())
        return {};
    if (it->is_string())
        return QString::fromStdString(it->get<std::string>());
    // Other values keep their JSON form, so a details object such as {"a":1} is shown as that
    // text.
    return QString::fromStdString(it->dump());
}

// A message, details or hint as a failure quotes it: the beginning of a long one.
QString quoted(const QString &text) { return text.size() > maxQuotedBody ? text.left(maxQuotedBody) : text; }

QString bodyText(const ZHttpResponse &response)
{
    // The limit counts bytes here, before decoding, and UTF-16 units in quoted().
    QString text = QString::fromUtf8(response.body.left(maxQuotedBody)).trimmed();
    if (text.isEmpty())
        text = QStringLiteral("HTTP %1").arg(response.statusCode());
    return text;
}

} // namespace

std::exception_ptr ZBackendErrorParser::authError(const ZHttpResponse &response)
{
    const int status = response.statusCode();
    const auto json = jsonObject(response.body);
    QString message;
    QString code;
    if (json) {
        // The first non-empty text wins: {"msg":"","error":"denied"} gives "denied".
        for (const char *name : {"msg", "message", "error_description", "error"}) {
            message = quoted(stringOf(*json, name));
            if (!message.isEmpty())
                break;
        }
        // With {"code":400,"error_code":"x"} the number is skipped and the code becomes "x"; the
        // header is asked only when neither member holds text.
        code = stringOf(*json, "code");
        if (code.isEmpty())
            code = stringOf(*json, "error_code");
        if (code.isEmpty())
            code = QString::fromUtf8(response.head.header("x-sb-error-code"));
    }
    // Tested before the body's form, so a 502 with an HTML page is still a retryable failure and
    // not an unknown one.
    if (status >= 500)
        return std::make_exception_ptr(
            AuthRetryableFetchException(message.isEmpty() ? bodyText(response) : message, status));
    if (!json)
        return std::make_exception_ptr(AuthUnknownException(bodyText(response), status));
    if (message.isEmpty())
        message = QStringLiteral("HTTP %1").arg(status);

    // Must precede the general case, which would lose the reasons. An object without a usable list
    // still gives this type, with no reasons.
    const auto weak = json->find("weak_password");
    if (weak != json->end() && weak->is_object()) {
        QStringList reasons;
        if (const auto list = weak->find("reasons"); list != weak->end() && list->is_array()) {
            for (const auto &reason : *list) {
                if (reason.is_string())
                    reasons << QString::fromStdString(reason.get<std::string>());
            }
        }
        return std::make_exception_ptr(AuthWeakPasswordException(message, status, reasons));
    }
    return std::make_exception_ptr(AuthApiException(message, status, code));
}

// There is no response here, so the exception is built without a status.
std::exception_ptr ZBackendErrorParser::authTransportError(const std::exception_ptr &transportError)
{
    return std::make_exception_ptr(AuthRetryableFetchException(errorText(transportError)));
}

std::exception_ptr ZBackendErrorParser::postgrestError(const ZHttpResponse &response)
{
    const int status = response.statusCode();
    const auto json = jsonObject(response.body);
    // An empty 404 body gives the message "HTTP 404", with code, details and hint left empty.
    if (!json)
        return std::make_exception_ptr(PostgrestException(bodyText(response), {}, {}, {}, status));
    QString message = quoted(textOf(*json, "message"));
    if (message.isEmpty())
        message = QStringLiteral("HTTP %1").arg(status);
    return std::make_exception_ptr(PostgrestException(message, quoted(textOf(*json, "code")),
                                                      quoted(textOf(*json, "details")), quoted(textOf(*json, "hint")),
                                                      status));
}
