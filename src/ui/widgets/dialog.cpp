#include "ui/widgets/dialog.h"

#include "platform/async/completion.h"
#include "platform/async/next_turn.h"

QCoro::Task<int> ZDialog::show(QDialog *dialog, bool deleteOnClose)
{
    ZCompletion<int> result;
    if (!dialog)
        co_return QDialog::Rejected;
    if (deleteOnClose)
        dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The completion is shared by copy: the connections may outlive this frame's locals, never its state.
    QObject::connect(dialog, &QDialog::finished, dialog, [result](int code) mutable { result.complete(code); });
    QObject::connect(dialog, &QObject::destroyed, [result]() mutable { result.complete(int(QDialog::Rejected)); });
    dialog->open();
    const int code = co_await result.wait();
    // Resume the caller outside the dialog's own finished() emission: it may delete the dialog or its parent.
    co_await nextTurn();
    co_return code;
}
