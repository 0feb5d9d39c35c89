/*
 * Keeps each secret in a file of its own, named by its encoded key, and reports every outcome as a
 * status rather than an exception. A write prepares and closes the folder first, then replaces the
 * file in one step; reads and removals use the folder as they find it. The operations contain no
 * suspension point, so the file work blocks the calling thread.
 */
#include "platform/backend/file_secret_store.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUrl>

namespace {

constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

ZSecretReadResult unavailable(const QString &reason) { return {ZSecretStoreStatus::unavailable, {}, reason}; }

} // namespace

ZFileSecretStore::ZFileSecretStore(QString folder) : _folder(std::move(folder)) {}

QString ZFileSecretStore::defaultFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + QStringLiteral("/secrets");
}

// The slash is encoded as well, which keeps every key directly inside the folder: "a/b.c" becomes
// "a%2Fb%2Ec". Changing the encoding would orphan files already stored.
QString ZFileSecretStore::filePath(const QString &key) const
{
    // '.' is encoded too, so that no key names "." or "..".
    return _folder + QLatin1Char('/') + QString::fromLatin1(QUrl::toPercentEncoding(key, {}, "."));
}

QCoro::Task<ZSecretReadResult> ZFileSecretStore::read(QString key)
{
    QFile file(filePath(key));
    if (!file.exists())
        co_return ZSecretReadResult{ZSecretStoreStatus::notFound, {}, {}};
    if (!file.open(QIODevice::ReadOnly))
        co_return unavailable(QStringLiteral("The secret file could not be read: ") + file.errorString());
    co_return ZSecretReadResult{ZSecretStoreStatus::ok, file.readAll(), {}};
}

QCoro::Task<ZSecretReadResult> ZFileSecretStore::write(QString key, QByteArray value)
{
    // mkpath() also succeeds for an existing folder, so the permissions below are applied again on
    // each write.
    if (!QDir().mkpath(_folder))
        co_return unavailable(QStringLiteral("The secrets folder could not be created"));
    // Closed to others before anything is written into it.
    if (!QFile::setPermissions(_folder, kOwnerOnly | QFileDevice::ExeOwner))
        co_return unavailable(QStringLiteral("The secrets folder could not be closed to other users"));
    const QString path = filePath(key);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        co_return unavailable(QStringLiteral("The secret file could not be written: ") + file.errorString());
    // The new content goes to a temporary file until commit(). After a short write commit() is
    // skipped, and the destructor discards the temporary file.
    if (file.write(value) != value.size() || !file.commit())
        co_return unavailable(QStringLiteral("The secret file could not be written: ") + file.errorString());
    // Comes after commit(), since on a first write nothing exists under this path before it.
    QFile::setPermissions(path, kOwnerOnly);
    co_return ZSecretReadResult{ZSecretStoreStatus::ok, {}, {}};
}

QCoro::Task<ZSecretReadResult> ZFileSecretStore::remove(QString key)
{
    QFile file(filePath(key));
    // Removing a key that has no file succeeds, so a removal can be repeated.
    if (file.exists() && !file.remove())
        co_return unavailable(QStringLiteral("The secret file could not be removed: ") + file.errorString());
    co_return ZSecretReadResult{ZSecretStoreStatus::ok, {}, {}};
}
