#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Writes a set of files all or none. Each file is written beside its target under a temporary name; only once all
// of them are written are they moved into place, each replacing what stood there in one step. A target that cannot
// be replaced (a folder of that name, a file that may not be changed) or a folder that takes no file stops the
// batch before any target changes, and every temporary file is removed. Failures are ZFileWriteFailure.
class ZFileBatch {
public:
    struct File {
        QString path;
        QByteArray bytes;
    };

    static void write(const QList<File> &files);
};
