/*
 * Turns the dates, rating and count of a summary into display text. The period functions convert
 * both instants with toDateTime and go through formatSummaryDate, which asks summaryDateLocale
 * afresh on each call. Nothing is cached, so a text made before a language switch stays in the old
 * language until its owner asks for it again.
 */
#include "features/ai_insights/ui/widgets/summary_formats.h"

#include "features/insights/ui/locale/insights_strings.h"
#include "features/settings/domain/weekly_summary_schedule.h"
#include "ui/locale/locale_state.h"
#include "utils/number_format.h"

QLocale summaryDateLocale() { return QLocale(ZLocaleState::instance().locale().languageCode()); }

QString formatSummaryDate(const QDateTime &dateTime, const QString &pattern)
{
    return summaryDateLocale().toString(dateTime, pattern);
}

QString formatSummaryPeriod(const ZInstant &start, const ZInstant &end)
{
    const QString pattern = QStringLiteral("d MMM yyyy");
    return formatSummaryDate(start.toDateTime(), pattern) + QStringLiteral(" - ")
           + formatSummaryDate(end.toDateTime(), pattern);
}

QString formatCurrentAnalysisPeriod(const WeeklySummaryPeriod &period)
{
    const QString pattern = QStringLiteral("ddd, d MMM yyyy, HH:mm");
    return formatSummaryDate(period.start.toDateTime(), pattern) + QStringLiteral(" - ")
           + formatSummaryDate(period.end.toDateTime(), pattern);
}

QString formatSummaryRating(double rating) { return formatDecimal(rating, 1); }

QString scheduleNoteWeekday(const QString &storedWeekday)
{
    using enum ZInsightsStrings;
    static constexpr ZInsightsStrings forms[] = {scheduleNoteMonday,   scheduleNoteTuesday, scheduleNoteWednesday,
                                                 scheduleNoteThursday, scheduleNoteFriday,  scheduleNoteSaturday,
                                                 scheduleNoteSunday};
    // The table runs from Monday to Sunday and is indexed from zero, so weekday number 1 picks the
    // first form and 7 the last. The number has to stay within 1 to 7.
    return ::tr(forms[weeklySummaryWeekdayNumber(storedWeekday) - 1]);
}

QString summaryRatingText(double rating)
{
    return ::trArgs(ZInsightsStrings::avgRatingSuffix, {{QStringLiteral("rating"), formatSummaryRating(rating)}});
}

QString summaryCountText(qint64 count)
{
    // QString::number writes plain digits without group separators, so 1200 reads "1200" in every
    // language.
    return ::trArgs(ZInsightsStrings::feedbackCountLabel, {{QStringLiteral("count"), QString::number(count)}});
}
