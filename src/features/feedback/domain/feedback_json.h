#pragma once

#include <nlohmann/json.hpp>

#include <QString>

#include <optional>

// The strict-about-type, lenient-about-absence readers of the feedback records. `record` names the record in
// the ZFormatException texts ("FeedbackModel: \"comment\" is not a text").
namespace feedback_json {

// The member as text; a missing member or one of another type fails.
QString requiredText(const nlohmann::json &object, const char *key, const char *record);
// None when the member is absent or null; a member of another type than text fails.
std::optional<QString> optionalText(const nlohmann::json &object, const char *key, const char *record);
// None when the member is absent or null; a member that is not a number fails.
std::optional<double> optionalNumber(const nlohmann::json &object, const char *key, const char *record);

} // namespace feedback_json
