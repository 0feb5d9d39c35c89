/*
 * Picks the folder a file dialog opens in and keeps the last one used. remember() stores a folder
 * in a function-local static, which startFolder() consults before the standard locations; the
 * value lives as long as the process.
 */
#include "platform/files/dialog_folders.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

QString &lastFolder()
{
    static QString folder;
    return folder;
}

bool isFolder(const QString &path) { return !path.isEmpty() && QFileInfo(path).isDir(); }

} // namespace

QString ZDialogFolders::startFolder(Kind kind)
{
    // The folder is tested on disk at each call, so one deleted since it was remembered is passed
    // over.
    if (isFolder(lastFolder()))
        return lastFolder();
    const QStandardPaths::StandardLocation first =
        kind == Kind::pictures ? QStandardPaths::PicturesLocation : QStandardPaths::DocumentsLocation;
    const QStandardPaths::StandardLocation second =
        kind == Kind::pictures ? QStandardPaths::DocumentsLocation : QStandardPaths::PicturesLocation;
    for (const QStandardPaths::StandardLocation location : {first, second}) {
        const QString folder = QStandardPaths::writableLocation(location);
        // Without a folder of its own a location answers the home folder; that one comes last anyway.
        if (isFolder(folder) && QDir(folder) != QDir::home())
            return folder;
    }
    return QDir::homePath();
}

void ZDialogFolders::remember(const QString &path)
{
    if (path.isEmpty())
        return;
    const QFileInfo info(path);
    // A path that is not an existing folder counts as a file: /tmp/x/a.png stores /tmp/x.
    lastFolder() = info.isDir() ? info.absoluteFilePath() : info.absolutePath();
}
