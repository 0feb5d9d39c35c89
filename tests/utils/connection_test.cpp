/*
 * Drives one ZConnection through its start and then through a fixed list of reachability values,
 * comparing isConnected() with the text that a QuenlarLogger hands to its sink. What the start
 * finds depends on the machine, so there the log is only held against the state the connection
 * reports.
 */
#include "utils/connection.h"

#include "utils/quenlar_logger.h"

#include "support/run_task.h"

#include <gtest/gtest.h>

#include <QTest>

namespace {

TEST(ZConnection, StartsWhateverTheMachineOffersAndFollowsChanges)
{
    QStringList log;
    QuenlarLogger logger([&](QuenlarLogger::Level, const QStringList &lines) { log << lines.join(QLatin1Char('\n')); });
    ZConnection connection;
    // True before initialize() has run: until a status arrives the connection counts as up.
    EXPECT_TRUE(connection.isConnected());
    EXPECT_NO_THROW(test_support::runTask(connection.initialize(logger)));
    // The checker is read a moment after.
    QTRY_VERIFY_WITH_TIMEOUT(connection.watching(), 5000);
    const QString expected = QStringLiteral("ZConnection.initialize: isConnected=")
                             + (connection.isConnected() ? QStringLiteral("true") : QStringLiteral("false"));
    EXPECT_TRUE(log.join(QLatin1Char('\n')).contains(expected));

    struct Step {
        ZReachability reachability;
        bool connected;
    };
    const Step steps[] = {
        {ZReachability::disconnected, false}, {ZReachability::online, true},  {ZReachability::site, false},
        {ZReachability::local, false},        {ZReachability::unknown, true},
    };
    for (const Step &step : steps) {
        // Emptied for each step, so a size of one proves one entry per status change, even from
        // site to local, where the state stays false.
        log.clear();
        connection.onStatusChange(step.reachability);
        EXPECT_EQ(connection.isConnected(), step.connected);
        ASSERT_EQ(log.size(), 1);
        EXPECT_TRUE(log.front().contains(QStringLiteral("ZConnection.onStatusChange: isConnected=")
                                         + (step.connected ? QStringLiteral("true") : QStringLiteral("false"))));
    }
}

} // namespace
