/*
 * Builds the dialog and hands its answer to a waiting coroutine. The confirm button and Enter both
 * lead to _submit(), which trims the field's text, asks acceptsText() and keeps the text before
 * closing. run() waits for the close, copies the text out and only then deletes the dialog.
 */
#include "ui/widgets/text_entry_dialog.h"

#include "ui/design/style_variant.h"
#include "ui/locale/strings/general_strings.h"
#include "ui/widgets/button.h"
#include "ui/widgets/dialog.h"
#include "ui/widgets/submit_on_enter.h"
#include "ui/widgets/text_field.h"

#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

ZTextEntryDialog::ZTextEntryDialog(const Texts &texts, const ObjectNames &names, QWidget *parent, EnterSubmits enter)
    : QDialog(parent), _field(new ZTextField(texts.fieldLabel)),
      _cancelButton(new ZButton(::tr(ZGeneralStrings::cancel), ZButton::Variant::text)),
      _confirmButton(new ZButton(texts.confirmLabel, ZButton::Variant::filled))
{
    setObjectName(names.dialog);
    setWindowTitle(texts.title);
    setMinimumWidth(360);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 20);
    layout->setSpacing(16);
    auto *heading = new QLabel(texts.title, this);
    if (!names.title.isEmpty())
        heading->setObjectName(names.title);
    heading->setTextFormat(Qt::PlainText);
    heading->setWordWrap(true);
    ZStyleVariant::setProperty(heading, ZStyleVariant::textStyleProperty, "headlineSmall");
    layout->addWidget(heading);

    _field->setObjectName(names.field);
    _field->setText(texts.initialText);
    layout->addWidget(_field);

    _cancelButton->setObjectName(names.cancelButton);
    _confirmButton->setObjectName(names.confirmButton);
    ZDialog::addActionRow(this, layout, _cancelButton, _confirmButton);

    connect(_confirmButton, &QPushButton::clicked, this, &ZTextEntryDialog::_submit);
    // Enter submits wherever the focus is inside the dialog (the field's own Enter arrives there too), or only in
    // the field.
    if (enter == EnterSubmits::anywhere)
        new ZSubmitOnEnter(this, [this] { _submit(); });
    else
        new ZSubmitOnEnter(_field->lineEdit(), [this] { _submit(); });
    // Runs once control is back in the event loop, after the constructors are done. The line edit
    // is the context object, so the call is dropped if the dialog is deleted before then.
    QTimer::singleShot(0, _field->lineEdit(), [edit = _field->lineEdit()] {
        edit->setFocus(Qt::OtherFocusReason);
        edit->selectAll();
    });
}

void ZTextEntryDialog::_submit()
{
    // Set only once a text is accepted, so a refused text can be corrected and submitted again,
    // while a second click or a repeated Enter after acceptance does nothing.
    if (_answered)
        return;
    const QString text = _field->text().trimmed();
    if (!acceptsText(text))
        return;
    // Both fields are set before accept(), which emits its signals at once: code that reacts to
    // them already finds the text.
    _answered = true;
    _text = text;
    accept();
}

QCoro::Task<std::optional<QString>> ZTextEntryDialog::run(QPointer<ZTextEntryDialog> dialog)
{
    const int result = co_await ZDialog::show(dialog, false);
    std::optional<QString> text;
    // The pointer is null if the dialog was destroyed during the wait, for example with its
    // parent. The answer is then none, and the delete below does nothing.
    if (dialog && result == QDialog::Accepted)
        text = dialog->text();
    delete dialog.data();
    co_return text;
}

#include "moc_text_entry_dialog.cpp"
