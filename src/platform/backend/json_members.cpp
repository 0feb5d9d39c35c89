/*
 * Every reader goes through member(), so a missing key, a parent that is no object and a value of
 * the wrong type all end as an empty result instead of a JSON exception.
 */
#include "platform/backend/json_members.h"

namespace json_members {

// The pointer refers into `object` itself and must not outlive it.
const nlohmann::json *member(const nlohmann::json &object, const char *key)
{
    if (!object.is_object())
        return nullptr;
    const auto found = object.find(key);
    return found == object.end() ? nullptr : &*found;
}

std::optional<QString> textIfAny(const nlohmann::json &object, const char *key)
{
    const nlohmann::json *value = member(object, key);
    if (!value || !value->is_string())
        return std::nullopt;
    return QString::fromStdString(value->get<std::string>());
}

std::optional<double> numberIfAny(const nlohmann::json &object, const char *key)
{
    const nlohmann::json *value = member(object, key);
    if (!value || !value->is_number())
        return std::nullopt;
    return value->get<double>();
}

} // namespace json_members
