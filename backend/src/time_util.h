#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Time stamps are kept as integer microseconds since 1970-01-01 UTC everywhere in the server, so that
// comparisons (feed cursors, range filters) are exact.
namespace backend {

// a / b rounded towards negative infinity (b != 0).
std::int64_t floorDiv(std::int64_t a, std::int64_t b);

// Days since 1970-01-01 of a proleptic Gregorian date, and back.
std::int64_t daysFromCivil(int year, unsigned month, unsigned day);
void civilFromDays(std::int64_t days, int &year, unsigned &month, unsigned &day);

// Written the way the hosted database writes timestamptz values: "2026-03-07T09:05:00.123456+00:00",
// trailing zeros of the fraction dropped, no fraction at all on whole seconds.
std::string formatTimestamp(std::int64_t micros);
// formatTimestamp's text appended to `out`.
void appendTimestamp(std::string &out, std::int64_t micros);
// "2026-03-07"
std::string formatDate(std::int64_t days);
// Why a text is not a time stamp or date kept here.
enum class TimeTextFault {
    none,
    syntax, // no date or date-time at all
    fieldRange, // a month, day, hour, minute or second that no calendar has, or the year 0000
    outOfRange, // a well-formed value outside the years 0001 to 9999 (UTC)
};

// ISO 8601 date or date-time with optional fraction (any number of digits, cut to microseconds) and
// optional zone ("Z", "+HH", "+HH:MM", "+HHMM"). A value without zone is read as UTC, the server's zone.
// The instant lies in the years 0001 to 9999, UTC.
std::optional<std::int64_t> parseTimestamp(std::string_view text, TimeTextFault &fault);
std::optional<std::int64_t> parseTimestamp(std::string_view text);
// "yyyy-MM-dd" or the date part of a date-time.
std::optional<std::int64_t> parseDate(std::string_view text, TimeTextFault &fault);
std::optional<std::int64_t> parseDate(std::string_view text);

constexpr std::int64_t kMicrosPerSecond = 1'000'000;
constexpr std::int64_t kMicrosPerDay = 86'400 * kMicrosPerSecond;

} // namespace backend
