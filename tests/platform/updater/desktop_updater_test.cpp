#include "platform/errors/http_exceptions.h"
#include "platform/updater/desktop_updater.h"
#include "platform/updater/installer_launcher.h"
#include "platform/updater/update_transport.h"
#include "platform/updater/update_user_interface.h"
#include "support/platform/manual_scheduler.h"

#include "support/run_task.h"
#include "support/update_fakes.h"
#include "support/update_signing_key.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using Outcome = ZDesktopUpdater::Outcome;
using namespace std::chrono_literals;

// Answers from a map and keeps a list of requested addresses, so a test can prove that something
// was never fetched.
class FakeTransport final : public ZUpdateTransport {
public:
    QMap<QUrl, QByteArray> files;
    QList<QUrl> requested;
    // The address comes by value, so it lives in the coroutine's own frame. The timeout has no
    // name because answers are immediate.
    QCoro::Task<QByteArray> fetch(QUrl url, qint64 maxBytes, std::chrono::milliseconds) override
    {
        // Noted before the lookups, so requests that fail are listed too; the scheduled check test
        // depends on that.
        requested.append(url);
        // Thrown inside a coroutine, so the exception is stored in the task and reaches whoever
        // awaits it, not the line that made the call.
        if (!files.contains(url))
            throw ClientException(QStringLiteral("Unexpected status 404"), url);
        // A file of exactly maxBytes still passes.
        if (files.value(url).size() > maxBytes)
            throw ClientException(QStringLiteral("too large"), url);
        co_return files.value(url);
    }
};

using FakeUserInterface = test_support::RecordingUpdateUserInterface;
using FakeLauncher = test_support::RecordingInstallerLauncher;

const QUrl kFeedUrl(
    QStringLiteral("https://backend.example/storage/v1/object/public/quenlar_public/downloads/appcast-windows.xml"));
const QUrl kInstallerUrl(QStringLiteral("https://backend.example/downloads/Quenlar-1.3.0-setup.exe"));

// Builds a feed with a single Windows item. The five texts go to one arg() call, which fills all
// places in one pass, so a percent sign inside a value is not taken for another placeholder.
// Installer arguments are escaped because they may contain quotes and sit inside a quoted
// attribute.
QByteArray feedWith(const QString &version, const QUrl &installer, qint64 length, const QByteArray &signature,
                    const QString &installerArguments = QStringLiteral("/SILENT"))
{
    return QStringLiteral(R"(<?xml version="1.0"?>
<rss version="2.0" xmlns:sparkle="http://www.andymatuschak.org/xml-namespaces/sparkle"><channel>
<item><sparkle:version>%1</sparkle:version>
<enclosure url="%2" sparkle:os="windows" length="%3" sparkle:edSignature="%4" sparkle:installerArguments="%5"/></item>
</channel></rss>)")
        .arg(version, installer.toString(), QString::number(length), QString::fromLatin1(signature),
             installerArguments.toHtmlEscaped())
        .toUtf8();
}

class DesktopUpdaterTest : public testing::Test {
protected:
    // The key is a parameter so that a test can pass a wrong or empty one. An updater must not
    // outlive the fixture, since its warn callback captures this; the tests keep it in a local
    // variable.
    std::unique_ptr<ZDesktopUpdater> makeUpdater(QByteArray publicKey)
    {
        ZDesktopUpdaterOptions options;
        options.installedVersion = QStringLiteral("1.2.0");
        options.installedBuild = QStringLiteral("5");
        // The enclosure written by feedWith() carries the plain windows marker, so it matches the
        // second entry.
        options.osMarkers = {QStringLiteral("windows-x64"), QStringLiteral("windows")};
        options.publicKeyBase64 = std::move(publicKey);
        options.transport = transport;
        options.userInterface = ui;
        options.launcher = launcher;
        options.scheduler = scheduler;
        options.downloadFolder = folder.path();
        options.warn = [this](const QString &message) { warnings.append(message); };
        auto updater = std::make_unique<ZDesktopUpdater>(std::move(options));
        updater->setFeedUrl(kFeedUrl);
        return updater;
    }

    // Serves both files together, with the feed's length taken from the real size, so a test that
    // changes nothing else has a consistent release.
    void publish(const QString &version, const QByteArray &installer, const QByteArray &signature)
    {
        transport->files[kFeedUrl] = feedWith(version, kInstallerUrl, installer.size(), signature);
        transport->files[kInstallerUrl] = installer;
    }

    UpdateSigningKey key;
    std::shared_ptr<FakeTransport> transport = std::make_shared<FakeTransport>();
    std::shared_ptr<FakeUserInterface> ui = std::make_shared<FakeUserInterface>();
    std::shared_ptr<FakeLauncher> launcher = std::make_shared<FakeLauncher>();
    std::shared_ptr<ZManualScheduler> scheduler = std::make_shared<ZManualScheduler>();
    QTemporaryDir folder;
    QStringList warnings;
    // Never executed, so any bytes will do. Being const, it has to be copied before a test can
    // alter it.
    const QByteArray installer = QByteArray("MZ signed installer of 1.3.0");
};

TEST_F(DesktopUpdaterTest, aNewerSignedBuildIsDownloadedCheckedAndStarted)
{
    publish(QStringLiteral("1.3.0.7"), installer, key.signBase64(installer));
    auto updater = makeUpdater(key.publicKeyBase64());
    EXPECT_EQ(test_support::runTask(updater->checkForUpdates(false)), Outcome::installerStarted);
    EXPECT_EQ(ui->offered, QStringList{QStringLiteral("1.3.0.7")});
    ASSERT_EQ(launcher->started.size(), 1);
    // Compares contents, not just the file name: what gets started must be the very bytes that
    // were signed.
    EXPECT_EQ(launcher->startedBytes, QList<QByteArray>{installer});
    EXPECT_EQ(launcher->arguments, QStringList{QStringLiteral("/SILENT")});
    EXPECT_TRUE(ui->failures.isEmpty());
}

TEST_F(DesktopUpdaterTest, theInstallerRunsWithTheBuildsArgumentsWhateverTheFeedLists)
{
    // The signature covers the installer's bytes only: arguments listed in the feed are nobody's word.
    const QString feedArguments[] = {
        QStringLiteral("/SILENT"),
        QStringLiteral("/VERYSILENT /DIR=\"C:\\Users\\Public\\Quenlar\" /LOADINF=\\\\host\\share\\x.inf"),
        QStringLiteral("/TASKS=\"desktopicon\" /LOG=C:\\Windows\\x.log"),
        QString(),
    };
    for (const QString &listed : feedArguments) {
        transport->files[kFeedUrl] =
            feedWith(QStringLiteral("1.3.0.7"), kInstallerUrl, installer.size(), key.signBase64(installer), listed);
        transport->files[kInstallerUrl] = installer;
        // A marker value, so the arguments left by the previous pass cannot satisfy the check
        // below if nothing gets started.
        launcher->arguments = {QStringLiteral("unset")};
        auto updater = makeUpdater(key.publicKeyBase64());
        EXPECT_EQ(test_support::runTask(updater->checkForUpdates(false)), Outcome::installerStarted)
            << listed.toStdString();
        // The silent-install flag of the setup program this project builds.
        EXPECT_EQ(launcher->arguments, QStringList{QStringLiteral("/SILENT")}) << listed.toStdString();
    }
}

TEST_F(DesktopUpdaterTest, aTamperedOrUnverifiableInstallerIsRefusedAndReported)
{
    struct Case {
        const char *name;
        QByteArray served;
        QByteArray signature;
        QByteArray publicKey;
    };
    QByteArray tampered = installer;
    // Turns the g of "signed" into an exclamation mark. The size stays the same, so the length
    // gives no hint and the signature has to catch it. Writing to the copy detaches it from
    // installer, which keeps its bytes.
    tampered[5] = '!';
    const UpdateSigningKey otherKey;
    const Case cases[] = {
        {"tampered bytes", tampered, key.signBase64(installer), key.publicKeyBase64()},
        {"signed by another key", installer, otherKey.signBase64(installer), key.publicKeyBase64()},
        {"no signature", installer, QByteArray(), key.publicKeyBase64()},
        {"no key built in", installer, key.signBase64(installer), QByteArray()},
    };
    for (const Case &c : cases) {
        // The length describes the bytes actually served, which rules out a size mismatch as the
        // cause of the refusal.
        transport->files[kFeedUrl] = feedWith(QStringLiteral("1.3.0.7"), kInstallerUrl, c.served.size(), c.signature);
        transport->files[kInstallerUrl] = c.served;
        // The recorder outlives each pass, so old failures must go. The launcher's list is
        // deliberately not cleared: it has to stay empty through all cases.
        ui->failures.clear();
        auto updater = makeUpdater(c.publicKey);
        // Passes true, unlike the check the user asks for in the scheduled test, and the failure
        // is still shown.
        EXPECT_EQ(test_support::runTask(updater->checkForUpdates(true)), Outcome::failed) << c.name;
        EXPECT_EQ(ui->failures, QList<ZUpdateFailure>{ZUpdateFailure::unverified}) << c.name;
        EXPECT_TRUE(launcher->started.isEmpty()) << c.name;
    }
    // Refused downloads leave no file behind in the download folder.
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files).isEmpty());
}

TEST_F(DesktopUpdaterTest, equalOrOlderBuildsAreNeverInstalled)
{
    for (const char *version : {"1.2.0.5", "1.2.0.4", "1.1.9.99", "1.2"}) {
        publish(QString::fromUtf8(version), installer, key.signBase64(installer));
        ui->upToDate = 0;
        auto updater = makeUpdater(key.publicKeyBase64());
        EXPECT_EQ(test_support::runTask(updater->checkForUpdates(false)), Outcome::upToDate) << version;
        EXPECT_EQ(ui->upToDate, 1);
    }
    EXPECT_TRUE(ui->offered.isEmpty());
    EXPECT_TRUE(launcher->started.isEmpty());
    // The feed is enough to decide, so the installer is not even requested.
    EXPECT_FALSE(transport->requested.contains(kInstallerUrl));
}

TEST_F(DesktopUpdaterTest, plainHttpIsRefusedOutsideLoopbackAndNothingIsFetched)
{
    publish(QStringLiteral("1.3.0.7"), installer, key.signBase64(installer));
    auto updater = makeUpdater(key.publicKeyBase64());
    // Replaces the https address set by makeUpdater(). The address is judged before any request,
    // so the list stays empty.
    updater->setFeedUrl(QUrl(QStringLiteral("http://backend.example/appcast-windows.xml")));
    EXPECT_EQ(test_support::runTask(updater->checkForUpdates(false)), Outcome::failed);
    EXPECT_TRUE(transport->requested.isEmpty());
    EXPECT_EQ(ui->failures, QList<ZUpdateFailure>{ZUpdateFailure::unverified});

    // An https feed that points at a plain-http installer.
    const QUrl httpInstaller(QStringLiteral("http://cdn.example/Quenlar.exe"));
    transport->files[kFeedUrl] =
        feedWith(QStringLiteral("1.3.0.7"), httpInstaller, installer.size(), key.signBase64(installer));
    // Now the feed may be fetched, but the installer address inside it is judged again on its own.
    updater->setFeedUrl(kFeedUrl);
    EXPECT_EQ(test_support::runTask(updater->checkForUpdates(false)), Outcome::failed);
    EXPECT_FALSE(transport->requested.contains(httpInstaller));
    EXPECT_TRUE(launcher->started.isEmpty());
}

TEST_F(DesktopUpdaterTest, aScheduledCheckRunsEveryIntervalAndOnlyLogsAFailedFeed)
{
    // Nothing is published here, so the fake answers 404 for the feed, and that is the failure
    // this test needs.
    auto updater = makeUpdater(key.publicKeyBase64());
    updater->setScheduledCheckInterval(3600s);
    // The first check is one full interval away; setting the interval does not start one at once.
    EXPECT_EQ(scheduler->pendingDelays(), std::vector<std::chrono::milliseconds>{3600s});
    scheduler->advance(3600s);
    // Advancing only starts the check. It finishes through the event loop, which qWaitFor keeps
    // running until the updater is idle, for at most a minute.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !updater->isChecking(); }, 60000));
    EXPECT_EQ(transport->requested, QList<QUrl>{kFeedUrl});
    EXPECT_TRUE(ui->failures.isEmpty());
    EXPECT_EQ(warnings.size(), 1);
    // The next check is planned again although this one failed.
    EXPECT_EQ(scheduler->pendingCount(), 1);

    // The same failure in a check the user asked for is shown.
    EXPECT_EQ(test_support::runTask(updater->checkForUpdates(false)), Outcome::failed);
    EXPECT_EQ(ui->failures, QList<ZUpdateFailure>{ZUpdateFailure::unavailable});
    // Destroying the updater must also withdraw the planned check, or the scheduler would later
    // call into an object that is gone.
    updater.reset();
    EXPECT_EQ(scheduler->pendingCount(), 0);
}

TEST_F(DesktopUpdaterTest, theUserCanDecline)
{
    publish(QStringLiteral("1.3.0.7"), installer, key.signBase64(installer));
    ui->accept = false;
    auto updater = makeUpdater(key.publicKeyBase64());
    EXPECT_EQ(test_support::runTask(updater->checkForUpdates(true)), Outcome::declined);
    // The question comes before the download, so a refusal costs no transfer.
    EXPECT_FALSE(transport->requested.contains(kInstallerUrl));
    EXPECT_TRUE(launcher->started.isEmpty());
}

} // namespace
