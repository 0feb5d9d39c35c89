#pragma once

#include <nlohmann/json.hpp>

#include <QString>

#include <optional>

// Readers for the members of JSON the console does not write itself (what the AI stored in an analysis or a
// summary): a member that is absent, null or of another type reads as absent, so that one odd member leaves the rest
// of its object standing. Anything but an object has no members.
namespace json_members {

// The member of that key, or none (also for anything but an object).
const nlohmann::json *member(const nlohmann::json &object, const char *key);

std::optional<QString> textIfAny(const nlohmann::json &object, const char *key);
std::optional<double> numberIfAny(const nlohmann::json &object, const char *key);

} // namespace json_members
