/*
 * Checks that last24HoursStart() goes back a fixed 86,400 seconds, not one calendar day, and keeps
 * the time spec of its input.
 */
#include "utils/date_ranges.h"

#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

TEST(Last24HoursStart, IsExactly86400SecondsEarlierAcrossDaylightSavingChanges)
{
    const QTimeZone berlin("Europe/Berlin");
    ASSERT_TRUE(berlin.isValid());
    const QDateTime cases[] = {
        QDateTime(QDate(2026, 3, 29), QTime(12, 0), berlin), // day of the spring change (23 hours long)
        QDateTime(QDate(2026, 10, 25), QTime(12, 0), berlin), // day of the autumn change (25 hours long)
        QDateTime(QDate(2026, 1, 1), QTime(0, 0, 0, 500), Qt::UTC),
    };
    for (const QDateTime &now : cases) {
        SCOPED_TRACE(now.toString(Qt::ISODateWithMs).toStdString());
        const QDateTime start = last24HoursStart(now);
        EXPECT_EQ(start.msecsTo(now), 86'400'000);
        EXPECT_EQ(start.timeSpec(), now.timeSpec());
    }
    // In March 12:00 is UTC+2, but a day earlier Berlin was at UTC+1, so the same distance lands
    // on 11:00; in October the offsets swap and give 13:00.
    EXPECT_EQ(last24HoursStart(cases[0]).time(), QTime(11, 0));
    EXPECT_EQ(last24HoursStart(cases[1]).time(), QTime(13, 0));
}

} // namespace
