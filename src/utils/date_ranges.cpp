#include "utils/date_ranges.h"

#include <QTimeZone>

QDateTime last24HoursStart(const QDateTime &now)
{
    // Instant arithmetic in UTC, then back to the caller's kind of time (UTC or local), so no wall-clock rule is
    // applied.
    constexpr qint64 kDayMs = 86'400'000;
    QDateTime start = QDateTime::fromMSecsSinceEpoch(now.toMSecsSinceEpoch() - kDayMs, Qt::UTC);
    if (now.timeSpec() == Qt::TimeZone)
        return start.toTimeZone(now.timeZone());
    if (now.timeSpec() == Qt::OffsetFromUTC)
        return start.toOffsetFromUtc(now.offsetFromUtc());
    if (now.timeSpec() == Qt::LocalTime)
        return start.toLocalTime();
    return start;
}
