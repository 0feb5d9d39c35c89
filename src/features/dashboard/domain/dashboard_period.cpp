/*
 * Converts dashboard periods to names and back, and finds where their time window starts. Parsing
 * compares with the names dashboardPeriodName returns, so each spelling is written once.
 */
#include "features/dashboard/domain/dashboard_period.h"

#include "utils/date_ranges.h"

QString dashboardPeriodName(DashboardPeriod period)
{
    switch (period) {
    case DashboardPeriod::daily:
        return QStringLiteral("daily");
    case DashboardPeriod::weekly:
        return QStringLiteral("weekly");
    case DashboardPeriod::monthly:
        return QStringLiteral("monthly");
    case DashboardPeriod::allTime:
        return QStringLiteral("allTime");
    }
    // Reached only by a value outside the four enumerators, such as a cast integer.
    return QStringLiteral("weekly");
}

std::optional<DashboardPeriod> dashboardPeriodFromName(const QString &name)
{
    // A new period must be added to this list too, or its name will not parse.
    for (const DashboardPeriod period :
         {DashboardPeriod::daily, DashboardPeriod::weekly, DashboardPeriod::monthly, DashboardPeriod::allTime}) {
        if (name == dashboardPeriodName(period))
            return period;
    }
    return std::nullopt;
}

std::optional<QDateTime> DashboardPeriodX::rangeStart(DashboardPeriod period, const QDateTime &now)
{
    switch (period) {
    case DashboardPeriod::daily:
        return last24HoursStart(now);
    case DashboardPeriod::weekly:
        // Seven times 86,400 seconds.
        return now.addSecs(-604'800);
    case DashboardPeriod::monthly:
        return now.addSecs(-2'592'000);
    case DashboardPeriod::allTime:
        return std::nullopt;
    }
    return std::nullopt;
}
