/*
 * Runs the file secret store against real temporary folders, checking both the status it returns
 * and what is left on disk. One test covers awkward keys, overwriting, permissions and removal;
 * the other blocks the folder's creation and checks how reads and writes answer.
 */
#include "platform/backend/file_secret_store.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using test_support::runTask;

namespace {

// Any key and any folder name the file system allows; only this user may read what is written.
TEST(FileSecretStoreTest, KeepsSecretsUnderAnyKeyInAFolderOnlyTheUserMayEnter)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Two nested levels that do not exist yet, with spaces and non-ASCII characters in their
    // names.
    const QString folder = dir.filePath(QStringLiteral("Ex port \U0001F355 \u00FC \u2713/T\u00E9l\u00E9chargements"));
    ZFileSecretStore store(folder);
    // Before the first write a missing secret must read as notFound, not as unavailable.
    EXPECT_EQ(runTask(store.read(QStringLiteral("sb-127-auth-token-code-verifier"))).status,
              ZSecretStoreStatus::notFound);
    // Used directly as file names, ".." would mean the parent folder and "a/b" a file in a
    // subfolder.
    for (const QString &key : {QStringLiteral("sb-127-auth-token-code-verifier"), QStringLiteral(".."),
                               QStringLiteral("a/b"), QStringLiteral("Karten f\u00FCr Tisch \U0001F355")}) {
        SCOPED_TRACE(key.toStdString());
        const QByteArray value = "secret of " + key.toUtf8();
        // The second write must replace this value, not add a file beside it.
        EXPECT_EQ(runTask(store.write(key, "older")).status, ZSecretStoreStatus::ok);
        EXPECT_EQ(runTask(store.write(key, value)).status, ZSecretStoreStatus::ok);
        const ZSecretReadResult read = runTask(store.read(key));
        EXPECT_EQ(read.status, ZSecretStoreStatus::ok);
        EXPECT_EQ(read.value, value);
    }
    // Four keys written twice must leave four files; hidden entries are listed so a leftover dot
    // file would count too.
    const QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    EXPECT_EQ(files.size(), 4) << files.join(u' ').toStdString();
    // Qt may also report the current user's rights in the User bits, so these are masked out.
    // Owner rights must remain, and a group or other bit would break the equality.
    EXPECT_EQ(QFile::permissions(folder) & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    for (const QString &file : files)
        EXPECT_EQ(QFile::permissions(folder + u'/' + file) & ~(QFile::ReadUser | QFile::WriteUser),
                  QFile::ReadOwner | QFile::WriteOwner)
            << file.toStdString();

    EXPECT_EQ(runTask(store.remove(QStringLiteral(".."))).status, ZSecretStoreStatus::ok);
    EXPECT_EQ(runTask(store.read(QStringLiteral(".."))).status, ZSecretStoreStatus::notFound);
    // Removing a key that is already gone still answers ok.
    EXPECT_EQ(runTask(store.remove(QStringLiteral(".."))).status, ZSecretStoreStatus::ok);
    // Removing ".." must leave the other secrets in place.
    EXPECT_EQ(runTask(store.read(QStringLiteral("a/b"))).value, "secret of a/b");
}

// A folder that cannot be made answers "unavailable" with its reason and leaves nothing behind.
TEST(FileSecretStoreTest, AFolderThatCannotBeMadeIsUnavailable)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A plain file stands where the store's parent folder would have to be, so creating
    // "taken/secrets" fails whatever rights the user has.
    QFile blocker(dir.filePath(QStringLiteral("taken")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    ZFileSecretStore store(dir.filePath(QStringLiteral("taken/secrets")));
    const ZSecretReadResult written = runTask(store.write(QStringLiteral("key"), "value"));
    EXPECT_EQ(written.status, ZSecretStoreStatus::unavailable);
    EXPECT_FALSE(written.errorText.isEmpty());
    // The exact status of a read is left open here; it just must not report success.
    EXPECT_NE(runTask(store.read(QStringLiteral("key"))).status, ZSecretStoreStatus::ok);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("taken")});
}

} // namespace
