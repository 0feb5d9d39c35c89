/*
 * Finds a weekday's translated name through its number.
 */
#include "features/settings/ui/widgets/weekday_label.h"

#include "features/settings/domain/weekly_summary_schedule.h"
#include "features/settings/ui/locale/settings_strings.h"

QString settingsWeekdayLabel(const QString &storedWeekday)
{
    using enum ZSettingsStrings;
    static constexpr ZSettingsStrings names[] = {monday, tuesday, wednesday, thursday, friday, saturday, sunday};
    // The number counts from 1: "monday" gives 1, hence index 0.
    return ::tr(names[weeklySummaryWeekdayNumber(storedWeekday) - 1]);
}
