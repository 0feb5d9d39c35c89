#pragma once

#include "platform/time/instant.h"
#include "platform/time/zoned_date_time.h"

#include <nlohmann/json.hpp>

#include <QLocale>
#include <QString>
#include <QTime>

#include <optional>

// The weekly summary schedule: a weekday ("monday" to "sunday"), a time of day in minutes after midnight (0 to
// 1439) and a time-zone identifier. Nothing here fails on bad input: an unknown weekday reads as "monday", an
// invalid time as 540 (09:00), and an empty, unknown or "Etc/UTC" zone computes in "Etc/UTC".
//
// Scheduled times follow the wall clock of the zone across daylight-saving changes. A scheduled time that the
// zone skips (02:30 on the night the clocks jump from 02:00 to 03:00) happens at the same instant as the time
// one gap-length later (03:30); one that occurs twice (the hour repeated when the clocks go back) happens the
// first time (ZZonedDateTime::fromWallClock).

inline constexpr int defaultWeeklySummaryTimeMinutes = 540;

// The current summary week: from the latest scheduled time at or before now, up to now.
struct WeeklySummaryPeriod {
    ZZonedDateTime start;
    ZZonedDateTime end;

    // The calendar date of `start` in its zone, "YYYY-MM-DD".
    QString startDateKey() const;
};

QString normalizeWeeklySummaryWeekday(const QString &weekday);
QString normalizeWeeklySummaryWeekday(const std::optional<QString> &weekday);
// ISO numbering, as QDate::dayOfWeek: "monday" is 1, "sunday" 7, read as normalizeWeeklySummaryWeekday reads it.
int weeklySummaryWeekdayNumber(const QString &weekday);
// A finite number is truncated towards zero; a text must be an integer (optional sign, blanks around it);
// anything else, or a value outside 0 to 1439, gives 540.
int normalizeWeeklySummaryTimeMinutes(const nlohmann::json &value);
QTime weeklySummaryTimeOfDay(int minutes);
// The time of day on the 24-hour clock in the locale's own pattern ("09:00" for en_US, "9:00" for cs_CZ,
// "09.00" for da_DK).
QString formatWeeklySummaryTime(const QLocale &locale, int minutes);
// The operating system's time-zone identifier, "Etc/UTC" when it cannot be told.
QString detectLocalTimezoneIdentifier();
// True for a blank identifier and for exactly "Etc/UTC" (blanks around it allowed).
bool isFallbackWeeklySummaryTimezone(const QString &timezone);

// The first scheduled time strictly after now, in the schedule's zone.
ZZonedDateTime nextWeeklySummaryAt(const ZInstant &now, int minutes, const QString &timezone, const QString &weekday);
WeeklySummaryPeriod currentWeeklySummaryPeriod(const ZInstant &now, int minutes, const QString &timezone,
                                               const QString &weekday);
