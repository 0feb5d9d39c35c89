#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The install step registers the quenlar: scheme with the desktop: the program goes to bin/ and a desktop entry
// that hands quenlar: links to it goes to share/applications/.
TEST(InstallStep, installsTheProgramWithADesktopEntryForQuenlarLinks)
{
#if defined(Q_OS_WIN)
    GTEST_SKIP() << "the Windows install step writes registry entries instead";
#endif
    QTemporaryDir stage;
    ASSERT_TRUE(stage.isValid());
    QProcess install;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // A staged install, as a package build makes it: the machine's own desktop database is left alone.
    environment.insert(QStringLiteral("DESTDIR"), stage.path());
    install.setProcessEnvironment(environment);
    install.start(QStringLiteral("cmake"), {QStringLiteral("--install"), QStringLiteral(QUENLAR_BINARY_DIR),
                                            QStringLiteral("--prefix"), QStringLiteral("/opt/quenlar")});
    ASSERT_TRUE(install.waitForFinished(120000));
    ASSERT_EQ(install.exitCode(), 0) << install.readAllStandardError().toStdString();

    EXPECT_TRUE(QFile::exists(stage.filePath(QStringLiteral("opt/quenlar/bin/quenlar"))));
    QFile entry(stage.filePath(QStringLiteral("opt/quenlar/share/applications/quenlar.desktop")));
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(entry.readAll()).split(QLatin1Char('\n'));
    EXPECT_EQ(lines.value(0), QStringLiteral("[Desktop Entry]"));
    EXPECT_TRUE(lines.contains(QStringLiteral("MimeType=x-scheme-handler/quenlar;")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Exec=quenlar %u")));
}

} // namespace
