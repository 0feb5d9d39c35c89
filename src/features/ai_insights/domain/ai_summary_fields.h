#pragma once

#include "platform/time/instant.h"

#include <nlohmann/json.hpp>

#include <QString>

#include <optional>

// Readers for the members of an AI summary row and of its topic and highlight objects. `record` names the
// record in the failure text. A member of the wrong kind fails with ZFormatException; absent and null members
// give none.
namespace ai_summary_fields {

const nlohmann::json *member(const nlohmann::json &object, const char *key);
std::optional<QString> optionalText(const nlohmann::json &object, const char *key, const char *record);
QString requiredText(const nlohmann::json &object, const char *key, const char *record);
// ISO 8601; a date alone is local midnight of that date.
ZInstant requiredInstant(const nlohmann::json &object, const char *key, const char *record);
std::optional<double> optionalNumber(const nlohmann::json &object, const char *key, const char *record);
// A number with its fraction cut off.
std::optional<qint64> optionalInteger(const nlohmann::json &object, const char *key, const char *record);

// A count the AI wrote: absent, null, of the wrong kind or out of range alike give none (as json_members does for
// texts and numbers), so that one odd member leaves the rest of the summary standing.
std::optional<qint64> integerIfAny(const nlohmann::json &object, const char *key);

} // namespace ai_summary_fields
