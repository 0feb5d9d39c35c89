#include "ui/widgets/dialog.h"

#include "platform/async/completion.h"
#include "platform/async/next_turn.h"

#include <QHBoxLayout>
#include <QPushButton>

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

void ZDialog::addActionRow(QDialog *dialog, QBoxLayout *layout, QPushButton *cancel, QPushButton *confirm)
{
    auto *actions = new QHBoxLayout;
    actions->setSpacing(8);
    actions->addStretch(1);
    confirm->setAutoDefault(false);
    if (cancel) {
        cancel->setAutoDefault(false);
        actions->addWidget(cancel);
        QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    }
    actions->addWidget(confirm);
    layout->addLayout(actions);
    confirm->setDefault(true);
}

QPushButton *ZDialog::defaultButton(const QWidget *inside)
{
    auto *dialog = inside ? qobject_cast<QDialog *>(inside->window()) : nullptr;
    if (!dialog)
        return nullptr;
    for (QPushButton *button : dialog->findChildren<QPushButton *>()) {
        // A button of a dialog opened above this one is that dialog's.
        if (button->isDefault() && button->isVisible() && button->window() == dialog)
            return button;
    }
    return nullptr;
}
