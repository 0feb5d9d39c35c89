#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// The rolling window of the dashboard's statistics, ending now. It travels by its name ("daily", "weekly",
// "monthly", "allTime").
enum class DashboardPeriod {
    daily,
    weekly,
    monthly,
    allTime,
};

// The period's name.
QString dashboardPeriodName(DashboardPeriod period);
// The period of a name; none for any other text.
std::optional<DashboardPeriod> dashboardPeriodFromName(const QString &name);

// What a period offers beyond its name.
class DashboardPeriodX {
public:
    // The first instant of the period that ends at `now`: 86,400, 604,800 or 2,592,000 seconds before it, whatever
    // the calendar does in between; none for allTime. The result is of the same kind of time as `now`.
    static std::optional<QDateTime> rangeStart(DashboardPeriod period, const QDateTime &now);
};
