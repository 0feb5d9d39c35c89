/*
 * Works out when the weekly summary falls due and which week it covers, from a weekday, a minute
 * of the day and a time zone. The settings are normalised first, and scheduleFor gathers the
 * results with the current time in that zone, so nextWeeklySummaryAt and
 * currentWeeklySummaryPeriod start from the same data. Both pick a calendar day, turn it into a
 * point in time through scheduledOn and compare that with now. Nothing is kept between calls apart
 * from constant lookup values.
 */
#include "features/settings/domain/weekly_summary_schedule.h"

#include <QStringList>
#include <QTimeZone>

#include <cmath>

namespace {

const QStringList &weekdays()
{
    // The order carries meaning: index plus one is the ISO weekday number, and the first entry is
    // the fallback for unknown input.
    static const QStringList names{QStringLiteral("monday"),   QStringLiteral("tuesday"), QStringLiteral("wednesday"),
                                   QStringLiteral("thursday"), QStringLiteral("friday"),  QStringLiteral("saturday"),
                                   QStringLiteral("sunday")};
    return names;
}

QTimeZone safeLocation(const QString &timezone)
{
    // Built once on first use; a system whose zone data lacks "Etc/UTC" gets Qt's built-in UTC
    // instead.
    static const QTimeZone utc = [] {
        const QTimeZone zone(QByteArrayLiteral("Etc/UTC"));
        return zone.isValid() ? zone : QTimeZone::utc();
    }();
    if (isFallbackWeeklySummaryTimezone(timezone))
        return utc;
    const QTimeZone zone(timezone.trimmed().toUtf8());
    return zone.isValid() ? zone : utc;
}

struct Schedule {
    QTimeZone zone;
    ZZonedDateTime now;
    QTime time;
    int targetWeekday;
};

Schedule scheduleFor(const ZInstant &now, int minutes, const QString &timezone, const QString &weekday)
{
    const QTimeZone zone = safeLocation(timezone);
    return Schedule{zone, ZZonedDateTime(now, zone), weeklySummaryTimeOfDay(minutes),
                    weeklySummaryWeekdayNumber(weekday)};
}

ZZonedDateTime scheduledOn(const Schedule &schedule, QDate date)
{
    return ZZonedDateTime::fromWallClock(date, schedule.time, schedule.zone);
}

} // namespace

QString WeeklySummaryPeriod::startDateKey() const
{
    const QDate date = start.date();
    return QStringLiteral("%1-%2-%3")
        .arg(date.year(), 4, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'));
}

QString normalizeWeeklySummaryWeekday(const QString &weekday)
{
    const QString normalized = weekday.trimmed().toLower();
    return weekdays().contains(normalized) ? normalized : weekdays().first();
}

QString normalizeWeeklySummaryWeekday(const std::optional<QString> &weekday)
{
    return weekday ? normalizeWeeklySummaryWeekday(*weekday) : weekdays().first();
}

int weeklySummaryWeekdayNumber(const QString &weekday)
{
    // The normalised name is in the list, so indexOf cannot give -1: "friday" has index 4 and
    // yields 5.
    return int(weekdays().indexOf(normalizeWeeklySummaryWeekday(weekday))) + 1;
}

int normalizeWeeklySummaryTimeMinutes(const nlohmann::json &value)
{
    std::optional<double> number;
    if (value.is_number()) {
        const double raw = value.get<double>();
        if (std::isfinite(raw))
            number = std::trunc(raw);
    } else if (value.is_string()) {
        const QString text = QString::fromStdString(value.get<std::string>()).trimmed();
        bool ok = false;
        // Digits with an optional sign only: "600.0" and "0x10" do not count.
        const qlonglong parsed = text.toLongLong(&ok, 10);
        if (ok)
            number = double(parsed);
    }
    // The range is checked on the double, before the cast, because converting a value too big for
    // int is undefined: 1439.9 arrives as 1439 and passes, 1440 gives 540.
    if (number && *number >= 0 && *number < 1440)
        return int(*number);
    return defaultWeeklySummaryTimeMinutes;
}

QTime weeklySummaryTimeOfDay(int minutes)
{
    // The int converts to a JSON number here, so stored and passed values share one range check:
    // 605 gives 10:05, 1500 gives 09:00.
    const int normalized = normalizeWeeklySummaryTimeMinutes(minutes);
    return QTime(normalized / 60, normalized % 60);
}

QString formatWeeklySummaryTime(const QLocale &locale, int minutes)
{
    // The locale's own short pattern, turned into its 24-hour form: a 12-hour pattern loses its AM/PM marker and
    // shows two-digit hours ("h:mm AP" gives "HH:mm"); a 24-hour pattern stays as it is.
    const QString pattern = locale.timeFormat(QLocale::ShortFormat);
    bool quoted = false;
    bool twelveHour = false;
    for (const QChar c : pattern) {
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        else if (!quoted && (c == QLatin1Char('a') || c == QLatin1Char('A')))
            twelveHour = true;
    }
    QString format = pattern;
    if (twelveHour) {
        format.clear();
        quoted = false;
        for (qsizetype i = 0; i < pattern.size(); ++i) {
            const QChar c = pattern.at(i);
            if (c == QLatin1Char('\''))
                quoted = !quoted;
            // The closing quote has already switched quoted off, so it needs its own test to be
            // copied along with the literal text.
            if (quoted || c == QLatin1Char('\'')) {
                format += c;
            } else if (c == QLatin1Char('a') || c == QLatin1Char('A') || c == QLatin1Char('p')
                       || c == QLatin1Char('P')) {
                continue;
            } else if (c == QLatin1Char('h')) {
                // A run of h is one hour field; without the skip "hh" would become "HHHH".
                while (i + 1 < pattern.size() && pattern.at(i + 1) == QLatin1Char('h'))
                    ++i;
                format += QStringLiteral("HH");
            } else {
                format += c;
            }
        }
        format = format.trimmed();
    }
    return locale.toString(weeklySummaryTimeOfDay(minutes), format);
}

QString detectLocalTimezoneIdentifier()
{
    const QByteArray id = QTimeZone::systemTimeZoneId();
    if (id.isEmpty() || !QTimeZone(id).isValid())
        return QStringLiteral("Etc/UTC");
    return QString::fromUtf8(id);
}

bool isFallbackWeeklySummaryTimezone(const QString &timezone)
{
    const QString trimmed = timezone.trimmed();
    return trimmed.isEmpty() || trimmed == QLatin1String("Etc/UTC");
}

ZZonedDateTime nextWeeklySummaryAt(const ZInstant &now, int minutes, const QString &timezone, const QString &weekday)
{
    const Schedule schedule = scheduleFor(now, minutes, timezone, weekday);
    const QDate today = schedule.now.date();
    // In C++ the result of % keeps the sign of the dividend, hence the added 7: on a Wednesday (3)
    // with target Monday (1), -2 becomes 5 days ahead.
    const int ahead = ((schedule.targetWeekday - today.dayOfWeek()) % 7 + 7) % 7;
    const QDate day = today.addDays(ahead);
    const ZZonedDateTime candidate = scheduledOn(schedule, day);
    if (candidate.instant().isAfter(now))
        return candidate;
    // Adding seven calendar days, not 168 hours, keeps the wall-clock time when the clocks change
    // within the week.
    return scheduledOn(schedule, day.addDays(7));
}

WeeklySummaryPeriod currentWeeklySummaryPeriod(const ZInstant &now, int minutes, const QString &timezone,
                                               const QString &weekday)
{
    const Schedule schedule = scheduleFor(now, minutes, timezone, weekday);
    const QDate today = schedule.now.date();
    const int back = ((today.dayOfWeek() - schedule.targetWeekday) % 7 + 7) % 7;
    QDate day = today.addDays(-back);
    ZZonedDateTime start = scheduledOn(schedule, day);
    // On the scheduled weekday before the hour, the start is still ahead: Monday 08:00 with 540
    // goes back to last Monday 09:00.
    if (start.instant().isAfter(now))
        start = scheduledOn(schedule, day.addDays(-7));
    return WeeklySummaryPeriod{start, schedule.now};
}
