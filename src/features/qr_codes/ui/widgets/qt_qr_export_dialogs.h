#pragma once

#include "features/qr_codes/domain/qr_export_dialogs.h"

#include <QPointer>
#include <QWidget>

// The system's own dialogs over `parent`: the file and folder dialogs, a replace question and the print dialog
// (A4 proposed). Each opens window-modal and is awaited without a nested event loop; the file and folder dialogs
// open where ZDialogFolders says and tell it what was chosen.
class ZQtQrExportDialogs : public ZQrExportDialogs {
public:
    explicit ZQtQrExportDialogs(QWidget *parent);

    QCoro::Task<std::optional<QString>> chooseSaveFile(QString suggestedName, QString fileTypeLabel,
                                                       QString extension) override;
    QCoro::Task<std::optional<QString>> chooseFolder() override;
    QCoro::Task<bool> confirmReplace(QStringList fileNames) override;
    QCoro::Task<std::unique_ptr<QPrinter>> choosePrinter(QString documentName) override;

private:
    QPointer<QWidget> _parent;
};
