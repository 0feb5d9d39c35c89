/*
 * Runs the export's file, folder, replace and print dialogs as coroutines. Each method builds its
 * dialog over _parent, awaits runDialog for the finished code and turns a cancelled dialog into an
 * empty answer: no path, false or a null printer. The file and folder methods read the selection
 * after runDialog has returned, which works because deletion is only scheduled by then, and pass
 * the path to ZDialogFolders before returning it.
 */
#include "features/qr_codes/ui/widgets/qt_qr_export_dialogs.h"

#include "features/qr_codes/ui/locale/qr_codes_strings.h"
#include "platform/files/dialog_folders.h"

#include <QCoroSignal>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>

namespace {

// Opens the dialog and waits until it closes; the dialog is deleted afterwards.
QCoro::Task<int> runDialog(QDialog *dialog)
{
    // The dialog can be destroyed together with its parent while the coroutine waits, so deletion
    // goes through this guard.
    QPointer<QDialog> guard(dialog);
    // Closing must not delete the dialog, as callers still read selectedFiles() afterwards;
    // deleteLater() below takes that over.
    dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    dialog->open();
    const int code = co_await qCoro(dialog, &QDialog::finished);
    if (guard)
        guard->deleteLater();
    co_return code;
}

} // namespace

ZQtQrExportDialogs::ZQtQrExportDialogs(QWidget *parent) : _parent(parent) {}

QCoro::Task<std::optional<QString>> ZQtQrExportDialogs::chooseSaveFile(QString suggestedName, QString fileTypeLabel,
                                                                       QString extension)
{
    // "PDF" and "pdf" both start in the documents folder; "png" or any other extension starts in
    // pictures.
    const ZDialogFolders::Kind kind = extension.compare(QLatin1String("pdf"), Qt::CaseInsensitive) == 0
                                          ? ZDialogFolders::Kind::documents
                                          : ZDialogFolders::Kind::pictures;
    // The label "Image" with the extension "png" makes the filter "Image (*.png)".
    auto *dialog =
        new QFileDialog(_parent.data(), QString(), QDir(ZDialogFolders::startFolder(kind)).filePath(suggestedName),
                        fileTypeLabel + QStringLiteral(" (*.") + extension + QLatin1Char(')'));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    // The dialog adds the extension itself, so its overwrite question names the file that will be written.
    dialog->setDefaultSuffix(extension);
    QPointer<QFileDialog> guard(dialog);
    const int result = co_await runDialog(dialog);
    if (result != QDialog::Accepted || !guard || guard->selectedFiles().isEmpty())
        co_return std::nullopt;
    const QString chosen = guard->selectedFiles().first();
    ZDialogFolders::remember(chosen);
    co_return chosen;
}

QCoro::Task<std::optional<QString>> ZQtQrExportDialogs::chooseFolder()
{
    auto *dialog =
        new QFileDialog(_parent.data(), QString(), ZDialogFolders::startFolder(ZDialogFolders::Kind::pictures));
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly, true);
    QPointer<QFileDialog> guard(dialog);
    const int result = co_await runDialog(dialog);
    if (result != QDialog::Accepted || !guard || guard->selectedFiles().isEmpty())
        co_return std::nullopt;
    const QString chosen = guard->selectedFiles().first();
    ZDialogFolders::remember(chosen);
    co_return chosen;
}

QCoro::Task<bool> ZQtQrExportDialogs::confirmReplace(QStringList fileNames)
{
    auto *box = new QMessageBox(QMessageBox::Question, ::tr(ZQrCodesStrings::qrExportReplaceFilesTitle),
                                ::trArgs(ZQrCodesStrings::qrExportReplaceFilesMessage,
                                         {{QStringLiteral("files"), fileNames.join(QStringLiteral(", "))}}),
                                QMessageBox::Yes | QMessageBox::Cancel, _parent.data());
    // File names come from table labels: never rich text.
    box->setTextFormat(Qt::PlainText);
    // Makes Enter choose Cancel, so replacing files takes a deliberate Yes.
    box->setDefaultButton(QMessageBox::Cancel);
    // A message box finishes with the value of the pressed standard button, not with Accepted or
    // Rejected.
    const int result = co_await runDialog(box);
    co_return result == QMessageBox::Yes;
}

QCoro::Task<std::unique_ptr<QPrinter>> ZQtQrExportDialogs::choosePrinter(QString documentName)
{
    // The dialog works on this printer through a raw pointer, so the coroutine owns it until the
    // user has decided. The A4 portrait layout without margins is set first, so that the dialog
    // starts from it.
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setDocName(documentName);
    printer->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    auto *dialog = new QPrintDialog(printer.get(), _parent.data());
    const int result = co_await runDialog(dialog);
    if (result != QDialog::Accepted)
        co_return std::unique_ptr<QPrinter>();
    co_return printer;
}
