/*
 * Checks the names of the dashboard periods in both directions and the start of the time window
 * each period covers. The windows are measured as elapsed time from a given moment, including
 * moments shortly after a clock change, so a day always means 86,400 seconds.
 */
#include "features/dashboard/domain/dashboard_period.h"

#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

TEST(DashboardPeriod, NamesTravelBothWays)
{
    const std::pair<DashboardPeriod, const char *> names[] = {{DashboardPeriod::daily, "daily"},
                                                              {DashboardPeriod::weekly, "weekly"},
                                                              {DashboardPeriod::monthly, "monthly"},
                                                              {DashboardPeriod::allTime, "allTime"}};
    for (const auto &[period, name] : names) {
        EXPECT_EQ(dashboardPeriodName(period), QString::fromLatin1(name));
        EXPECT_EQ(dashboardPeriodFromName(QString::fromLatin1(name)), period);
    }
    // Near misses on purpose: the lookup is exact, so other letter case, a leading space, an
    // unknown word and empty text all give no period.
    for (const char *other : {"", "Weekly", "alltime", "yearly", " daily"})
        EXPECT_EQ(dashboardPeriodFromName(QString::fromLatin1(other)), std::nullopt) << other;
}

TEST(DashboardPeriod, RangeStartsAreRollingWindowsOfFixedLength)
{
    const QTimeZone berlin("Europe/Berlin");
    ASSERT_TRUE(berlin.isValid());
    // Inside the weeks and the month before, the clocks changed (29 March, 25 October 2026).
    const QDateTime nows[] = {QDateTime(QDate(2026, 4, 2), QTime(12, 0), berlin),
                              QDateTime(QDate(2026, 10, 27), QTime(8, 30), berlin),
                              QDateTime(QDate(2026, 1, 1), QTime(0, 0, 0, 500), Qt::UTC)};
    // One, seven and thirty days in seconds, so a month does not follow the calendar.
    const std::pair<DashboardPeriod, qint64> lengths[] = {
        {DashboardPeriod::daily, 86'400}, {DashboardPeriod::weekly, 604'800}, {DashboardPeriod::monthly, 2'592'000}};
    for (const QDateTime &now : nows) {
        SCOPED_TRACE(now.toString(Qt::ISODateWithMs).toStdString());
        for (const auto &[period, seconds] : lengths) {
            const std::optional<QDateTime> start = DashboardPeriodX::rangeStart(period, now);
            ASSERT_TRUE(start.has_value());
            EXPECT_EQ(start->msecsTo(now), seconds * 1000) << dashboardPeriodName(period).toStdString();
        }
        // All time has no lower bound, which is told by an absent start and not by some very early
        // date.
        EXPECT_EQ(DashboardPeriodX::rangeStart(DashboardPeriod::allTime, now), std::nullopt);
    }
    // Across the spring change a week back keeps the wall clock an hour apart.
    EXPECT_EQ(DashboardPeriodX::rangeStart(DashboardPeriod::weekly, nows[0])->toTimeZone(berlin).time(), QTime(11, 0));
}

} // namespace
