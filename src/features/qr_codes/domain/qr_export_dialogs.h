#pragma once

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QPrinter;

// The system dialogs an export goes through: where to save a file, which folder takes several files, whether
// existing files may be replaced, and which printer prints. Tests drive exports through a fake of their own.
class ZQrExportDialogs {
public:
    virtual ~ZQrExportDialogs() = default;

    // The chosen path, or none when the owner cancelled. The dialog adds `extension` itself to a name typed
    // without one, so its own overwrite question covers the final name.
    virtual QCoro::Task<std::optional<QString>> chooseSaveFile(QString suggestedName, QString fileTypeLabel,
                                                               QString extension) = 0;
    // The chosen folder, or none.
    virtual QCoro::Task<std::optional<QString>> chooseFolder() = 0;
    // Whether the files named may be replaced.
    virtual QCoro::Task<bool> confirmReplace(QStringList fileNames) = 0;
    // A printer set up by the owner (A4 proposed), or none when the dialog was dismissed.
    virtual QCoro::Task<std::unique_ptr<QPrinter>> choosePrinter(QString documentName) = 0;
};
