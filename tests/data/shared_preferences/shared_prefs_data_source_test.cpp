/*
 * Exercises a key-value preference store kept in one file, inside a temporary directory that each
 * test makes for itself. Reads are plain calls, while opening and writing are tasks handed to
 * runTask, so a store is initialized before it is read or written. What reached the disk is judged
 * through a second store opened on the same path, or through the identity of the file itself.
 */
#include "data/shared_preferences/shared_prefs_data_source.h"
#include "utils/quenlar_logger.h"

#include "support/run_task.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>

using test_support::runTask;

namespace {

QuenlarLogger silentLogger()
{
    return QuenlarLogger([](QuenlarLogger::Level, const QStringList &) {});
}

} // namespace

TEST(ZSharedPrefsDataSource, WritesAreReadBackAtOnceAndSurviveAReload)
{
    // Removes the folder when it is destroyed. Declared before the stores, it goes after them, so
    // the path stays usable for as long as a store exists.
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
    // The key exists but holds "de-DE", which is no number: the typed read answers nullopt instead
    // of 0.
    EXPECT_EQ(reloaded.getInt(QStringLiteral("app_language")), std::nullopt);
}

// The file is written anew (a new file put in place) for a changed value only.
TEST(ZSharedPrefsDataSource, AValueStoredAlreadyLeavesTheFileAsItIs)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("prefs.ini"));
    // The inode number tells a replaced file from an untouched one, which the contents cannot when
    // the same value is stored twice. It is 0 when stat fails.
    const auto fileId = [&] {
        struct stat info {};
        return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : ino_t(0);
    };
    const auto logger = silentLogger();
    ZSharedPrefsDataSource prefs(path);
    runTask(prefs.initialize(logger));
    ASSERT_TRUE(runTask(prefs.setString(QStringLiteral("app_language"), QStringLiteral("de-DE"))));
    const ino_t written = fileId();
    // Without this check two failed stat calls would give 0 twice, and the comparison below would
    // pass with no file there.
    ASSERT_NE(written, ino_t(0));
    EXPECT_TRUE(runTask(prefs.setString(QStringLiteral("app_language"), QStringLiteral("de-DE"))));
    EXPECT_EQ(fileId(), written) << "the same value was written again";
    EXPECT_TRUE(runTask(prefs.setString(QStringLiteral("app_language"), QStringLiteral("fr-FR"))));
    EXPECT_NE(fileId(), written);
    ZSharedPrefsDataSource reloaded(path);
    runTask(reloaded.initialize(logger));
    EXPECT_EQ(reloaded.getString(QStringLiteral("app_language")), QStringLiteral("fr-FR"));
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
    // Opening has to get through on the impossible path too, since an exception here would end the
    // test before the write is tried.
    runTask(prefs.initialize(logger));
    EXPECT_FALSE(runTask(prefs.setString(QStringLiteral("app_theme_mode"), QStringLiteral("light"))));
}
