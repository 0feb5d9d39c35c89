#pragma once

#include <QString>

// Where the save and folder dialogs open: in the folder the owner used last in this run (the folder of the last
// file saved, or the last folder chosen) while it exists, else the user's Pictures or Documents folder as the
// kind of file asks, else the home folder; never the working folder of the process.
class ZDialogFolders {
public:
    enum class Kind {
        pictures,
        documents
    };

    ZDialogFolders() = delete;

    static QString startFolder(Kind kind);
    // `path` is a chosen file (its folder counts) or a chosen folder.
    static void remember(const QString &path);
};
