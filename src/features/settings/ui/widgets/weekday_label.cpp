#include "features/settings/ui/widgets/weekday_label.h"

#include "features/settings/domain/weekly_summary_schedule.h"
#include "features/settings/ui/locale/settings_strings.h"

#include <array>
#include <utility>

QString settingsWeekdayLabel(const QString &storedWeekday)
{
    using enum ZSettingsStrings;
    static constexpr std::array<std::pair<const char *, ZSettingsStrings>, 7> names{{
        {"monday", monday},
        {"tuesday", tuesday},
        {"wednesday", wednesday},
        {"thursday", thursday},
        {"friday", friday},
        {"saturday", saturday},
        {"sunday", sunday},
    }};
    const QString weekday = normalizeWeeklySummaryWeekday(storedWeekday);
    for (const auto &[name, key] : names) {
        if (weekday == QLatin1String(name))
            return ::tr(key);
    }
    return ::tr(monday);
}
