#include "features/qr_codes/ui/widgets/table_label_dialog.h"

#include "features/qr_codes/ui/locale/qr_codes_strings.h"
#include "platform/state/provider_container.h"
#include "providers/data_providers.h"
#include "ui/design/style_variant.h"
#include "ui/locale/strings/general_strings.h"
#include "ui/widgets/button.h"
#include "ui/widgets/dialog.h"
#include "ui/widgets/message_toast.h"
#include "ui/widgets/submit_on_enter.h"
#include "ui/widgets/text_field.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

TableLabelDialog::TableLabelDialog(ZProviderContainer &container, const QString &title, const QString &confirmLabel,
                                   const QString &initialText, QWidget *parent)
    : QDialog(parent), _container(container), _field(new ZTextField(::tr(ZQrCodesStrings::tableLabel))),
      _cancelButton(new ZButton(::tr(ZGeneralStrings::cancel), ZButton::Variant::text)),
      _confirmButton(new ZButton(confirmLabel, ZButton::Variant::filled))
{
    setObjectName(QStringLiteral("tableLabelDialog"));
    setWindowTitle(title);
    setMinimumWidth(360);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 20);
    layout->setSpacing(16);
    auto *heading = new QLabel(title, this);
    heading->setObjectName(QStringLiteral("tableLabelDialogTitle"));
    heading->setTextFormat(Qt::PlainText);
    heading->setWordWrap(true);
    ZStyleVariant::setProperty(heading, ZStyleVariant::textStyleProperty, "headlineSmall");
    layout->addWidget(heading);

    _field->setObjectName(QStringLiteral("tableLabelField"));
    _field->setHint(::tr(ZQrCodesStrings::tableLabelHintExample));
    _field->setText(initialText);
    _field->lineEdit()->setInputMethodHints(Qt::ImhNoPredictiveText);
    layout->addWidget(_field);

    auto *actions = new QHBoxLayout;
    actions->setSpacing(8);
    actions->addStretch(1);
    _cancelButton->setObjectName(QStringLiteral("tableLabelCancelButton"));
    _confirmButton->setObjectName(QStringLiteral("tableLabelConfirmButton"));
    _cancelButton->setAutoDefault(false);
    _confirmButton->setAutoDefault(false);
    actions->addWidget(_cancelButton);
    actions->addWidget(_confirmButton);
    layout->addLayout(actions);

    connect(_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(_confirmButton, &QPushButton::clicked, this, &TableLabelDialog::_submit);
    // Enter submits wherever the focus is inside the dialog (the field's own Enter arrives here too).
    new ZSubmitOnEnter(this, [this] { _submit(); });
    QTimer::singleShot(0, _field->lineEdit(), [edit = _field->lineEdit()] {
        edit->setFocus(Qt::OtherFocusReason);
        edit->selectAll();
    });
}

void TableLabelDialog::_submit()
{
    if (_answered)
        return;
    const QString label = _field->text().trimmed();
    if (label.isEmpty()) {
        _container.read(messageToastProvider)->showInfo(this, ::tr(ZQrCodesStrings::enterTableNameFirst));
        return;
    }
    _answered = true;
    _label = label;
    accept();
}

QCoro::Task<std::optional<QString>> TableLabelDialog::ask(QWidget *context, ZProviderContainer &container,
                                                          QString title, QString confirmLabel, QString initialText)
{
    QPointer<TableLabelDialog> dialog =
        new TableLabelDialog(container, title, confirmLabel, initialText, context ? context->window() : nullptr);
    const int result = co_await ZDialog::show(dialog, false);
    std::optional<QString> label;
    if (dialog && result == QDialog::Accepted)
        label = dialog->label();
    delete dialog.data();
    co_return label;
}

#include "moc_table_label_dialog.cpp"
