#pragma once

#include "features/settings/domain/weekly_summary_schedule.h"
#include "platform/time/instant.h"

#include <QDateTime>
#include <QLocale>
#include <QString>

// The date, number and weekday texts of the AI insights pages. Dates are written in the language of the current
// locale (its language code alone: "pt" under both Portuguese locales); record dates as the record holds them (a
// time stored with an offset shows its UTC date), schedule times on the schedule zone's wall clock.

QLocale summaryDateLocale();
// `pattern` in Qt's notation ("ddd, d MMM yyyy").
QString formatSummaryDate(const QDateTime &dateTime, const QString &pattern);
// "5 Jan 2026 - 11 Jan 2026"
QString formatSummaryPeriod(const ZInstant &start, const ZInstant &end);
// "Mon, 5 Jan 2026, 09:00 - Wed, 7 Jan 2026, 14:32", both in the schedule's zone.
QString formatCurrentAnalysisPeriod(const WeeklySummaryPeriod &period);
// The rating as the pages show it: one decimal with a point in every locale (4.26 gives "4.3", 4 gives "4.0").
QString formatSummaryRating(double rating);
// "4.3 avg" and "12 feedback" as the summary chips show them, in the current language.
QString summaryRatingText(double rating);
QString summaryCountText(qint64 count);
// The weekday as the schedule note fills it into its sentence ("lundi" in "Paraît chaque lundi à 09:00.", "každé
// pondělí" in "Vychází každé pondělí v 9:00.").
QString scheduleNoteWeekday(const QString &storedWeekday);
