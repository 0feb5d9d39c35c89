/*
 * Collects what QuenlarLogger passes to its sink and checks the box drawn around each entry: a top
 * border, the level, a separator, the message lines and a bottom border, all of the same width.
 * The second test calls format() directly and needs no sink.
 */
#include "utils/quenlar_logger.h"

#include "platform/errors/timeout_exception.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// One sink call, which stands for one whole log entry.
struct Captured {
    QuenlarLogger::Level level;
    QStringList lines;
};

TEST(QuenlarLogger, EveryLevelPrintsOneBoxOfEightyColumnsInDebugBuilds)
{
    ASSERT_TRUE(QuenlarLogger::printsInThisBuild()) << "the test suite runs debug builds";
    std::vector<Captured> captured;
    QuenlarLogger logger([&](QuenlarLogger::Level level, const QStringList &lines) {
        captured.push_back({level, lines});
    });

    // 27 characters of prefix and 200 of filler make 227, so at 76 usable columns the message
    // needs at least three lines.
    const QString longMessage = QStringLiteral("ZFeedRepository.fetchPage: ") + QString(200, QLatin1Char('x'));
    logger.d(QStringLiteral("ZConnection.initialize: isConnected=true"));
    logger.i(longMessage);
    logger.w(QStringLiteral("line one\nline two"));
    logger.e(QStringLiteral("AuthNotifier.signIn failed"),
             std::make_exception_ptr(TimeoutException(QStringLiteral("deadline"), 12s)), QStringLiteral("#0 a\n#1 b"));

    ASSERT_EQ(captured.size(), 4u);
    const QuenlarLogger::Level levels[] = {QuenlarLogger::Level::debug, QuenlarLogger::Level::info,
                                           QuenlarLogger::Level::warning, QuenlarLogger::Level::error};
    const char *names[] = {"DEBUG", "INFO", "WARNING", "ERROR"};
    for (size_t i = 0; i < captured.size(); ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(captured[i].level, levels[i]);
        const QStringList &lines = captured[i].lines;
        // Stops the test before at(1) below could reach past a box that is too short.
        ASSERT_GE(lines.size(), 4);
        EXPECT_TRUE(lines.front().startsWith(QStringLiteral("┌")));
        EXPECT_TRUE(lines.back().startsWith(QStringLiteral("└")));
        for (const QString &line : lines)
            EXPECT_EQ(line.size(), QuenlarLogger::kBoxWidth) << line.toStdString();
        EXPECT_TRUE(lines.at(1).contains(QString::fromLatin1(names[i])));
    }

    // The long message is wrapped, not cut: all of it is there.
    QString joined;
    // Leaves out three lines at the top and one at the bottom, then two columns on either side of
    // each line. The last line may carry padding, hence contains() and not equality.
    for (const QString &line : captured[1].lines.mid(3, captured[1].lines.size() - 4))
        joined += line.mid(2, QuenlarLogger::kBoxWidth - 4);
    EXPECT_TRUE(joined.contains(longMessage));

    const QString error = captured[3].lines.join(QLatin1Char('\n'));
    EXPECT_TRUE(error.contains(QStringLiteral("AuthNotifier.signIn failed")));
    // The exception's type name is put before its own text, which begins with that name again; 12
    // seconds read as 0:00:12.000000.
    EXPECT_TRUE(error.contains(QStringLiteral("TimeoutException: TimeoutException after 0:00:12.000000: deadline")));
    EXPECT_TRUE(error.contains(QStringLiteral("#1 b")));
}

TEST(QuenlarLogger, ErrorEntryWithoutFailureHoldsTheMessageOnly)
{
    const QStringList lines =
        QuenlarLogger::format(QuenlarLogger::Level::error, QStringLiteral("main: startup failed"));
    EXPECT_EQ(lines.size(), 5); // top, level, separator, message, bottom
    EXPECT_TRUE(lines.at(3).contains(QStringLiteral("main: startup failed")));
}

} // namespace
