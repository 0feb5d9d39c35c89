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
// The keyboard in every dialog: Enter on a focused button presses that button (ZButton, and Qt's own buttons as
// their dialog makes them auto-default); Enter in a field presses the dialog's default button unless the dialog's
// own rule (ZSubmitOnEnter) answers first; Escape cancels (QDialog rejects).
//
// addActionRow() ends a dialog's layout with its two actions at the trailing side, 8 px apart: cancel, which
// rejects the dialog, then confirm, whose click the dialog connects itself (a notice has no cancel: null). Confirm
// is the dialog's default button; the focus moving onto a button does not change that.
class ZDialog {
public:
    static QCoro::Task<int> show(QDialog *dialog, bool deleteOnClose = true);
    static void addActionRow(QDialog *dialog, QBoxLayout *layout, QPushButton *cancel, QPushButton *confirm);
    // The shown default button of the dialog that `inside` belongs to; none outside a dialog or without one. A
    // control that takes Enter for itself elsewhere leaves it to this button inside a dialog.
    static QPushButton *defaultButton(const QWidget *inside);
};
