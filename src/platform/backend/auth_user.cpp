/*
 * Builds a user only from an object whose id is non-empty text; an absent or wrongly typed email
 * or user_metadata is no failure and leaves that field at its default.
 */
#include "platform/backend/auth_user.h"

std::optional<ZAuthUser> ZAuthUser::fromJson(const nlohmann::json &json)
{
    if (!json.is_object())
        return std::nullopt;
    const auto id = json.find("id");
    if (id == json.end() || !id->is_string() || id->get<std::string>().empty())
        return std::nullopt;
    ZAuthUser user;
    user.id = QString::fromStdString(id->get<std::string>());
    if (const auto email = json.find("email"); email != json.end() && email->is_string())
        user.email = QString::fromStdString(email->get<std::string>());
    if (const auto meta = json.find("user_metadata"); meta != json.end() && meta->is_object())
        user.userMetadata = *meta;
    user.raw = json;
    return user;
}
