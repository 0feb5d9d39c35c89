#include "data/shared_preferences/shared_prefs_data_source.h"
#include "utils/quenlar_logger.h"

#include "support/run_task.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using test_support::runTask;

namespace {

QuenlarLogger silentLogger()
{
    return QuenlarLogger([](QuenlarLogger::Level, const QStringList &) {});
}

} // namespace

TEST(ZSharedPrefsDataSource, WritesAreReadBackAtOnceAndSurviveAReload)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("prefs.ini"));
    const auto logger = silentLogger();
    {
        ZSharedPrefsDataSource prefs(path);
        runTask(prefs.initialize(logger));
        EXPECT_EQ(prefs.getString(QStringLiteral("app_language")), std::nullopt);
        EXPECT_TRUE(runTask(prefs.setString(QStringLiteral("app_language"), QStringLiteral("de-DE"))));
        EXPECT_TRUE(runTask(prefs.setInt(QStringLiteral("dismissedDashboardUpdateBuild_windows"), 42)));
        EXPECT_EQ(prefs.getString(QStringLiteral("app_language")), QStringLiteral("de-DE"));
        EXPECT_EQ(prefs.getInt(QStringLiteral("dismissedDashboardUpdateBuild_windows")), 42);
    }
    ZSharedPrefsDataSource reloaded(path);
    runTask(reloaded.initialize(logger));
    EXPECT_EQ(reloaded.getString(QStringLiteral("app_language")), QStringLiteral("de-DE"));
    EXPECT_EQ(reloaded.getInt(QStringLiteral("dismissedDashboardUpdateBuild_windows")), 42);
    EXPECT_EQ(reloaded.getInt(QStringLiteral("app_language")), std::nullopt);
}

TEST(ZSharedPrefsDataSource, ARefusedWriteReportsFalse)
{
    // A store whose folder cannot exist: its parent is a plain file, which no user can create entries in.
    QTemporaryDir dir;
    const QString blocker = dir.filePath(QStringLiteral("not-a-folder"));
    {
        QFile file(blocker);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const auto logger = silentLogger();
    ZSharedPrefsDataSource prefs(blocker + QStringLiteral("/prefs.ini"));
    runTask(prefs.initialize(logger));
    EXPECT_FALSE(runTask(prefs.setString(QStringLiteral("app_theme_mode"), QStringLiteral("light"))));
}
