#pragma once

#include "database.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>

// Weekly summaries written from the feedback of a period: topics per category, problems and opportunities,
// the average rating and the count. Used by the weekly trigger and by the demo seed.
namespace backend {

using Json = nlohmann::ordered_json;

struct SummaryWindow {
    std::int64_t start = 0; // inclusive, microseconds UTC
    std::int64_t end = 0;   // exclusive
    std::string startDate;  // yyyy-MM-dd
    std::string endDate;
};

// The summary week that contains `now`: it starts at the last `weekday` `minutes` (UTC) at or before now.
SummaryWindow currentSummaryWeek(std::int64_t now, const std::string &weekday, std::int64_t minutes);
SummaryWindow previousSummaryWeek(const SummaryWindow &week);

// Counts the restaurant's feedback in [start, end).
std::int64_t countFeedback(Database &db, const std::string &restaurantId, std::int64_t start, std::int64_t end);
// Writes a summary row of the period; returns its id, or none when the period has no feedback.
std::optional<std::string> writeSummary(Database &db, const std::string &restaurantId, const std::string &periodType,
                                        const SummaryWindow &window, std::int64_t createdAt, const std::string &id);

} // namespace backend
