/*
 * Writes several files in two passes. writeBeside() first puts the bytes of each file under a
 * temporary name in the target's folder, then write() renames the temporaries onto their targets.
 * Problems with permissions, space or folders thus mostly show up in the first pass, while the
 * targets are still as they were. Whichever pass fails, the temporaries still lying around are
 * removed.
 */
#include "platform/files/file_batch.h"

#include "platform/files/file_write_failure.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <filesystem>
#include <optional>
#include <system_error>

namespace {

using Place = ZFileWriteFailure::Place;

// What a new file gets: readable by all, writable by its owner (what a saved file has by default).
constexpr QFileDevice::Permissions kNewFilePermissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                         | QFileDevice::ReadUser | QFileDevice::WriteUser
                                                         | QFileDevice::ReadGroup | QFileDevice::ReadOther;

struct Written {
    QString temporary;
    QString target;
};

// The name the operating system knows the file by. Not `toStdWString()`: outside Windows a path made from wide
// characters is converted through the C++ locale, which refuses every name beyond ASCII.
std::filesystem::path nativePath(const QString &path)
{
#ifdef Q_OS_WIN
    return std::filesystem::path(path.toStdWString());
#else
    const QByteArray name = QFile::encodeName(path);
    return std::filesystem::path(std::string(name.constData(), size_t(name.size())));
#endif
}

void removeTemporaries(const QList<Written> &written, qsizetype from = 0)
{
    for (qsizetype i = from; i < written.size(); ++i)
        QFile::remove(written[i].temporary);
}

Written writeBeside(const ZFileBatch::File &file)
{
    const QFileInfo target(file.path);
    // Checked before any bytes are written, because a rename can replace a read-only file where
    // the folder allows it.
    if (target.exists() && (!target.isFile() || !target.isWritable()))
        throw ZFileWriteFailure(Place::file, target.absoluteFilePath(),
                                target.isFile() ? QStringLiteral("the file may not be changed")
                                                : QStringLiteral("something other than a file has that name"));
    // The same folder keeps the later rename within one file system; the X characters become a
    // unique suffix.
    QTemporaryFile temporary(target.absolutePath() + QStringLiteral("/.") + target.fileName()
                             + QStringLiteral(".XXXXXX"));
    // The file has to outlive this object, so from here on removing it is up to this code.
    temporary.setAutoRemove(false);
    if (!temporary.open())
        throw ZFileWriteFailure(Place::folder, target.absolutePath(), temporary.errorString());
    const Written written{temporary.fileName(), target.absoluteFilePath()};
    // The flush brings out a write error, such as a full disk, before the file counts as complete.
    const bool complete = temporary.write(file.bytes) == file.bytes.size() && temporary.flush();
    // Read before close(), which can clear the error text.
    const QString reason = temporary.errorString();
    temporary.close();
    // A replaced file keeps the permissions it had, as the rename would otherwise bring in those
    // of the temporary.
    if (!complete || !temporary.setPermissions(target.exists() ? target.permissions() : kNewFilePermissions)) {
        QFile::remove(written.temporary);
        throw ZFileWriteFailure(Place::folder, target.absolutePath(), reason);
    }
    return written;
}

} // namespace

void ZFileBatch::write(const QList<File> &files)
{
    QList<Written> written;
    written.reserve(files.size());
    try {
        for (const File &file : files)
            written.append(writeBeside(file));
    } catch (...) {
        // The file that failed has cleaned up after itself in writeBeside(); this list holds the
        // ones before it.
        removeTemporaries(written);
        throw;
    }
    for (qsizetype i = 0; i < written.size(); ++i) {
        std::error_code error;
        std::optional<QString> reason;
        try {
            // Rename errors come back in the error code, but building the native paths can still
            // throw, hence the try block.
            std::filesystem::rename(nativePath(written[i].temporary), nativePath(written[i].target), error);
            if (error)
                reason = QString::fromLocal8Bit(error.message());
        } catch (const std::exception &failure) {
            reason = QString::fromLocal8Bit(failure.what());
        }
        if (reason) {
            // Temporaries before i have already been renamed away, so cleaning starts at i, the
            // one that failed.
            removeTemporaries(written, i);
            throw ZFileWriteFailure(Place::file, written[i].target, *reason);
        }
    }
}
