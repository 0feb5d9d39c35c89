/*
 * Drives a desktop update from end to end against a local backend. A script signs an installer and
 * publishes it with its feed, the update action fetches them, and recording fakes capture what the
 * user is shown and what is launched. SetUp() makes the key that publish() signs with, and
 * publish() has to come before update() unless the feed is meant to be missing. The fakes and the
 * backend's request log belong to the fixture, so they add up over several update() calls in one
 * test.
 */
#include "features/app/data/bounded_update_transport.h"
#include "features/app/domain/app_update_providers.h"
#include "features/app/domain/perform_app_update_action.h"
#include "platform/updater/desktop_updater.h"
#include "platform/updater/update_signature_verifier.h"
#include "providers/data_providers.h"

#include "support/app/app_container_fixture.h"
#include "support/backend_fixture.h"
#include "support/run_task.h"
#include "support/update_fakes.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using test_support::RecordingInstallerLauncher;
using test_support::RecordingUpdateUserInterface;

// The request paths are used for counting and have to match where the script publishes. With a
// wrong path a count of 0 would hold trivially; the first test guards against that by expecting
// exactly 1 for both.
const QString kFeedPath = QStringLiteral("/storage/v1/object/public/quenlar_public/downloads/appcast-windows.xml");
const QString kInstallerPath = QStringLiteral("/storage/v1/object/public/quenlar_public/downloads/Quenlar-setup.exe");

// Runs scripts/sign-update, the way a release (or a developer trying the updater) signs and publishes a build.
QString signUpdate(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral("bash"),
                  QStringList{QStringLiteral(QUENLAR_SOURCE_DIR "/scripts/sign-update")} + arguments);
    // waitForFinished() is also false when the process could not start, so a missing shell ends
    // here too. The failure is non-fatal because the function returns a value; callers recognise
    // it by the empty string.
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        ADD_FAILURE() << "sign-update " << arguments.join(' ').toStdString() << ": "
                      << process.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// The whole path of an update the user asks for: the "Update" action, the feed in the local backend's public
// storage, the installer fetched through the bounded client, its signature checked against the built-in key.
class DesktopUpdateTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(backend.isRunning()) << backend.errorText().toStdString();
        ASSERT_TRUE(work.isValid());
        key = work.filePath(QStringLiteral("update-key.pem"));
        // The script prints the public key as Base64 text. The path in key is handed to the script
        // again for publishing and signing.
        publicKey = signUpdate({QStringLiteral("new-key"), key}).toLatin1();
        // A failed script leaves an empty key, which decodes to 0 bytes and stops the test here.
        ASSERT_EQ(QByteArray::fromBase64(publicKey).size(), 32) << publicKey.constData();
    }

    // Writes the installer under its download name and lets the script sign and publish it. A
    // second call in the same test overwrites the file, which the loop over old versions relies
    // on.
    void publish(const QString &buildVersion, const QByteArray &installer)
    {
        const QString file = work.filePath(QStringLiteral("Quenlar-setup.exe"));
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(installer);
        // Closing flushes the buffered bytes to disk; the script is another process and reads the
        // file by its path.
        out.close();
        // A trailing "/" on the base URL as the build setting may have it.
        ASSERT_FALSE(signUpdate({QStringLiteral("publish"), key, file, buildVersion, backend.baseUrl() + '/',
                                 backend.storageDir()})
                         .isEmpty());
    }

    // Runs the "Update" action in a container of the application, with the updater built from its bounded client.
    ZDesktopUpdater::Outcome update()
    {
        // Each call gets its own container and updater, so no updater state carries over from one
        // check to the next.
        test_support::AppContainer app(
            backend, {.overrides = {updateBackendUrlProvider.overrideWithValue(backend.baseUrl() + '/'),
                                    desktopUpdaterProvider.overrideWith([this](ZRef &ref) {
                                        ZDesktopUpdaterOptions options;
                                        options.installedVersion = QStringLiteral("1.2.0");
                                        options.installedBuild = QStringLiteral("5");
                                        options.osMarkers = {QStringLiteral("windows-x64"), QStringLiteral("windows")};
                                        // The key generated in SetUp() is the one installers are
                                        // verified against, so that signatures made by publish()
                                        // are accepted.
                                        options.publicKeyBase64 = publicKey;
                                        options.transport = std::make_shared<ZBoundedUpdateTransport>(
                                            ref.read(boundedHttpClientProvider));
                                        options.userInterface = ui;
                                        options.launcher = launcher;
                                        options.downloadFolder = work.filePath(QStringLiteral("downloads"));
                                        return std::make_shared<ZDesktopUpdater>(std::move(options));
                                    })}});
        const auto updater = app.container().read(desktopUpdaterProvider);
        std::optional<ZDesktopUpdater::Outcome> outcome;
        // Connected before the action starts, so that the result cannot be emitted before anyone
        // listens.
        QObject::connect(updater.get(), &ZDesktopUpdater::checkFinished,
                         [&outcome](ZDesktopUpdater::Outcome finished) { outcome = finished; });
        app.container().read(desktopAutoUpdaterProvider);
        test_support::runTask(performAppUpdateAction(nullptr, app.container(), QStringLiteral("windows")));
        // A missing signal fails the test here. Without this check the fallback below would let a
        // test that expects "failed" pass although the updater never reported anything.
        EXPECT_TRUE(outcome.has_value());
        return outcome.value_or(ZDesktopUpdater::Outcome::failed);
    }

    int requests(const QString &path) const { return int(backend.requestLog(path).size()); }

    test_support::LocalBackend backend;
    // Holds the key, the installer and the download folder, and removes them from disk when the
    // fixture is destroyed.
    QTemporaryDir work;
    QString key;
    QByteArray publicKey;
    std::shared_ptr<RecordingUpdateUserInterface> ui = std::make_shared<RecordingUpdateUserInterface>();
    std::shared_ptr<RecordingInstallerLauncher> launcher = std::make_shared<RecordingInstallerLauncher>();
};

TEST_F(DesktopUpdateTest, aNewerSignedBuildIsFetchedFromPublicStorageCheckedAndStarted)
{
    // 22 bytes of text and 70000 of filler make 70022 bytes. They are compared as a whole with
    // what the launcher recorded, so a truncated download would show.
    const QByteArray installer = QByteArray("MZ installer of 1.3.0 ") + QByteArray(70000, 'x');
    publish(QStringLiteral("1.3.0.7"), installer);
    EXPECT_EQ(update(), ZDesktopUpdater::Outcome::installerStarted);
    EXPECT_EQ(ui->offered, QStringList{QStringLiteral("1.3.0.7")});
    EXPECT_EQ(launcher->startedBytes, QList<QByteArray>{installer});
    EXPECT_TRUE(ui->failures.isEmpty());
    EXPECT_EQ(requests(kFeedPath), 1);
    EXPECT_EQ(requests(kInstallerPath), 1);
    // Signs the file that publish() left in the work folder and checks the result with the
    // verifier directly, independently of the updater.
    const QString signature =
        signUpdate({QStringLiteral("sign"), key, work.filePath(QStringLiteral("Quenlar-setup.exe"))});
    EXPECT_TRUE(ZUpdateSignatureVerifier::verify(installer, signature.toLatin1(), publicKey));
}

TEST_F(DesktopUpdateTest, anInstallerChangedAfterSigningIsRefusedAndNothingRuns)
{
    const QByteArray installer("MZ installer of 1.3.0");
    publish(QStringLiteral("1.3.0.7"), installer);
    QByteArray tampered = installer;
    // Index 3 is the "i" of "installer". The length stays the same, so comparing sizes could not
    // detect the change; the content has to be checked.
    tampered[3] = '#';
    // Replaces the file in storage after publishing, so the feed still carries the signature of
    // the original bytes.
    ASSERT_TRUE(backend.writeStorageFile(QStringLiteral("quenlar_public/downloads/Quenlar-setup.exe"), tampered));
    EXPECT_EQ(update(), ZDesktopUpdater::Outcome::failed);
    EXPECT_EQ(ui->failures, QList<ZUpdateFailure>{ZUpdateFailure::unverified});
    EXPECT_TRUE(launcher->startedBytes.isEmpty());
    // The refused download must not stay on disk. The list is empty as well if the folder was
    // never created.
    EXPECT_TRUE(QDir(work.filePath(QStringLiteral("downloads"))).entryList(QDir::Files).isEmpty());
}

TEST_F(DesktopUpdateTest, anOlderOrEqualPublishedBuildIsNotOffered)
{
    // The first version equals the installed one. In the second, 1.1 is below 1.2, which decides
    // the comparison although 9 and 99 are larger than the installed 0 and 5.
    for (const char *version : {"1.2.0.5", "1.1.9.99"}) {
        publish(QString::fromLatin1(version), QByteArray("MZ old installer"));
        EXPECT_EQ(update(), ZDesktopUpdater::Outcome::upToDate) << version;
    }
    // One report from each of the two passes, counted by the same fake.
    EXPECT_EQ(ui->upToDate, 2);
    EXPECT_TRUE(ui->offered.isEmpty());
    EXPECT_EQ(requests(kInstallerPath), 0);
}

TEST_F(DesktopUpdateTest, aMissingFeedIsReportedAsUnavailable)
{
    // Nothing was published, so the feed request itself fails. The single request counted below
    // shows that the check does not retry.
    EXPECT_EQ(update(), ZDesktopUpdater::Outcome::failed);
    EXPECT_EQ(ui->failures, QList<ZUpdateFailure>{ZUpdateFailure::unavailable});
    EXPECT_EQ(requests(kFeedPath), 1);
}

} // namespace
