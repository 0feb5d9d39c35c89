/*
 * Builds a modal question from a set of options and turns its outcome into a bool. The constructor
 * stacks heading, paragraphs and buttons, leaving the action row and the cancel connection to
 * ZDialog. ask() is the usual way in: it creates the dialog, waits for it to finish and compares
 * the result code.
 */
#include "ui/widgets/confirm_dialog.h"

#include "ui/design/style_variant.h"
#include "ui/locale/strings/general_strings.h"
#include "ui/widgets/button.h"
#include "ui/widgets/dialog.h"

#include <QLabel>
#include <QVBoxLayout>

// The buttons are created without a parent and get the dialog as theirs when the action row joins
// its layout. A null cancel button marks a notice, so code that uses it has to check.
ZConfirmDialog::ZConfirmDialog(Options options, QWidget *parent)
    : QDialog(parent),
      _cancelButton(options.withCancel ? new ZButton(options.cancelLabel.isEmpty() ? ::tr(ZGeneralStrings::cancel)
                                                                                   : options.cancelLabel,
                                                     ZButton::Variant::text)
                                       : nullptr),
      _confirmButton(
          new ZButton(options.confirmLabel, options.destructive ? ZButton::Variant::danger : ZButton::Variant::filled))
{
    setObjectName(QStringLiteral("confirmDialog"));
    setWindowTitle(options.title);
    setMinimumWidth(360);
    setMaximumWidth(560);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 20);
    layout->setSpacing(16);
    // Plain text keeps a title that contains markup characters, such as a name from data, from
    // being read as rich text. The paragraphs follow the same rule.
    auto *heading = new QLabel(options.title, this);
    heading->setObjectName(QStringLiteral("confirmDialogTitle"));
    heading->setTextFormat(Qt::PlainText);
    heading->setWordWrap(true);
    ZStyleVariant::setProperty(heading, ZStyleVariant::textStyleProperty, "headlineSmall");
    layout->addWidget(heading);

    // The paragraph labels share one object name, so a lookup by that name can find several.
    for (const QString &paragraph : options.paragraphs) {
        auto *message = new QLabel(paragraph, this);
        message->setObjectName(QStringLiteral("confirmDialogMessage"));
        message->setTextFormat(Qt::PlainText);
        message->setWordWrap(true);
        ZStyleVariant::setProperty(message, ZStyleVariant::textStyleProperty, "bodyMedium");
        layout->addWidget(message);
    }

    if (_cancelButton)
        _cancelButton->setObjectName(options.cancelObjectName.isEmpty() ? QStringLiteral("confirmDialogCancelButton")
                                                                        : options.cancelObjectName);
    _confirmButton->setObjectName(options.confirmObjectName.isEmpty() ? QStringLiteral("confirmDialogConfirmButton")
                                                                      : options.confirmObjectName);
    // This connects cancel to reject and makes confirm the default button, but leaves confirm's
    // click unconnected; without the connection below, confirming would not close the dialog.
    ZDialog::addActionRow(this, layout, _cancelButton, _confirmButton);

    connect(_confirmButton, &QPushButton::clicked, this, &QDialog::accept);
}

// The dialog deletes itself on close, so after the await only the result code may be used, not the
// pointer. A null context gives a dialog without a parent, and a dialog destroyed while open
// yields false.
QCoro::Task<bool> ZConfirmDialog::ask(QWidget *context, Options options)
{
    auto *dialog = new ZConfirmDialog(std::move(options), context ? context->window() : nullptr);
    const int result = co_await ZDialog::show(dialog);
    co_return result == QDialog::Accepted;
}

#include "moc_confirm_dialog.cpp"
