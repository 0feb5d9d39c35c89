/*
 * Reads single members of a JSON object for the feedback records, turning a bad member into a
 * ZFormatException. The three readers look the member up through json_members::member, check its
 * type before converting it, and share fail() for the error, so the texts have one form.
 */
#include "features/feedback/domain/feedback_json.h"

#include "platform/backend/json_members.h"
#include "platform/errors/z_exception.h"

namespace feedback_json {

namespace {

// The three-argument arg() fills all the places in one pass, so a percent sign in a key is not
// taken for another placeholder.
[[noreturn]] void fail(const char *record, const char *key, const char *problem)
{
    throw ZFormatException(
        QStringLiteral("%1: \"%2\" %3").arg(QLatin1String(record), QLatin1String(key), QLatin1String(problem)));
}

using json_members::member;

} // namespace

QString requiredText(const nlohmann::json &object, const char *key, const char *record)
{
    const nlohmann::json *value = member(object, key);
    if (!value)
        fail(record, key, "is missing");
    // A JSON null also ends here, as "is not a text" and not as "is missing".
    if (!value->is_string())
        fail(record, key, "is not a text");
    return QString::fromStdString(value->get<std::string>());
}

std::optional<QString> optionalText(const nlohmann::json &object, const char *key, const char *record)
{
    const nlohmann::json *value = member(object, key);
    if (!value || value->is_null())
        return std::nullopt;
    if (!value->is_string())
        fail(record, key, "is not a text");
    return QString::fromStdString(value->get<std::string>());
}

std::optional<double> optionalNumber(const nlohmann::json &object, const char *key, const char *record)
{
    const nlohmann::json *value = member(object, key);
    if (!value || value->is_null())
        return std::nullopt;
    if (!value->is_number())
        fail(record, key, "is not a number");
    // Whole numbers pass the check too, so 1 is read as 1.0.
    return value->get<double>();
}

} // namespace feedback_json
