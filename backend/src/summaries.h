#pragma once

#include "database.h"
#include "owner_texts.h"
#include "statement_deadline.h"
#include "time_zone.h"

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
    std::int64_t end = 0; // exclusive
    std::string startDate; // yyyy-MM-dd, on the zone's calendar
    std::string endDate;
    std::int64_t startDay = 0; // startDate as days since 1970-01-01
    std::int64_t minutes = 0; // the scheduled time of day, minutes after midnight
};

// The summary week that contains `now`: it starts at the last `weekday` `minutes` on the zone's wall clock at or
// before now and ends at the same wall-clock time seven days later (167 or 169 hours across a clock change).
// `weekday` and `minutes` are read as the console reads the stored settings: trimmed, any letter case, an unknown
// weekday as monday and a time outside 0 to 1439 as 540.
SummaryWindow currentSummaryWeek(std::int64_t now, const std::string &weekday, std::int64_t minutes,
                                 const TimeZone &zone = {});
SummaryWindow previousSummaryWeek(const SummaryWindow &week, const TimeZone &zone = {});
// The stored schedule columns as the console reads them; see currentSummaryWeek.
std::string normalizedSummaryWeekday(const std::string &weekday);
std::int64_t normalizedSummaryMinutes(const SqlValue &value);

// Counts the restaurant's feedback in [start, end).
std::int64_t countFeedback(Database &db, const std::string &restaurantId, std::int64_t start, std::int64_t end);
// What a summary row of a period holds.
struct SummaryDraft {
    std::string text;
    Json topics = Json::array();
    Json highlights = Json::array();
    double average = 0.0;
    std::int64_t count = 0;
};

// The summary of the restaurant's feedback in the window, or none when the window has none, its texts in the
// language given. The rows are read and folded one at a time; past `deadline` (when given) it throws the statement
// timeout.
std::optional<SummaryDraft> draftSummary(Database &db, const std::string &restaurantId, const SummaryWindow &window,
                                         OwnerLanguage language, const StatementDeadline *deadline = nullptr);
// Stores a summary row. A finished week ("weekly") is remembered as written, so that it is written once: a summary
// the owner deleted stays deleted.
void insertSummary(Database &db, const std::string &restaurantId, const std::string &periodType,
                   const SummaryWindow &window, const SummaryDraft &draft, std::int64_t createdAt,
                   const std::string &id);
// Whether the restaurant's finished week starting on `startDate` was written before (it may have been deleted since).
bool weekWritten(Database &db, const std::string &restaurantId, const std::string &startDate);
// Writes a summary row of the period in the owner's language; returns its id, or none when the period has no feedback.
std::optional<std::string> writeSummary(Database &db, const std::string &restaurantId, const std::string &periodType,
                                        const SummaryWindow &window, std::int64_t createdAt, const std::string &id);

} // namespace backend
