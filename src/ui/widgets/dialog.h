#pragma once

#include <QCoroTask>
#include <QDialog>

class QBoxLayout;
class QPushButton;

// Opens dialogs without a nested event loop. show() opens the dialog window-modal with open() and resolves when
// it is accepted or rejected (or destroyed, which counts as rejected), so code after the co_await runs on the
// ordinary event loop and a page's "am I still shown" check afterwards means what it says:
//
//     auto *dialog = new RestaurantNameDialog(this);   // deleted on close
//     const ZOwnerGuard alive(this);                   // platform/async/owner_guard.h
//     const int result = co_await ZDialog::show(dialog);
//     if (!alive || result != QDialog::Accepted)
//         co_return;
//
// The dialog is given Qt::WA_DeleteOnClose unless `deleteOnClose` is false; then the caller owns it and may read
// its values after the await (guard it with a QPointer).
//
// addActionRow() ends a dialog's layout with its two actions at the trailing side, 8 px apart: cancel, which
// rejects the dialog, then confirm, whose click the dialog connects itself. Neither is a default button, so Enter
// does only what the dialog's own rule says.
class ZDialog {
public:
    static QCoro::Task<int> show(QDialog *dialog, bool deleteOnClose = true);
    static void addActionRow(QDialog *dialog, QBoxLayout *layout, QPushButton *cancel, QPushButton *confirm);
};
