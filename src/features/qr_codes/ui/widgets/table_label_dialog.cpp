/*
 * Sets up ZTextEntryDialog for a table's label and adds the rule that the label may not be empty.
 * ask() builds the dialog and hands it to the base's run(), whose answer it returns. The container
 * is kept by reference for the toast and must outlive the dialog.
 */
#include "features/qr_codes/ui/widgets/table_label_dialog.h"

#include "features/qr_codes/ui/locale/qr_codes_strings.h"
#include "platform/state/provider_container.h"
#include "providers/data_providers.h"
#include "ui/widgets/message_toast.h"
#include "ui/widgets/text_field.h"

#include <QLineEdit>

TableLabelDialog::TableLabelDialog(ZProviderContainer &container, const QString &title, const QString &confirmLabel,
                                   const QString &initialText, QWidget *parent)
    : ZTextEntryDialog({.title = title,
                        .fieldLabel = ::tr(ZQrCodesStrings::tableLabel),
                        .confirmLabel = confirmLabel,
                        .initialText = initialText},
                       {.dialog = QStringLiteral("tableLabelDialog"),
                        .title = QStringLiteral("tableLabelDialogTitle"),
                        .field = QStringLiteral("tableLabelField"),
                        .cancelButton = QStringLiteral("tableLabelCancelButton"),
                        .confirmButton = QStringLiteral("tableLabelConfirmButton")},
                       parent),
      _container(container)
{
    field()->setHint(::tr(ZQrCodesStrings::tableLabelHintExample));
    field()->lineEdit()->setInputMethodHints(Qt::ImhNoPredictiveText);
}

// Checks only for emptiness, so a text of blanks is refused only when it arrives here trimmed. The
// toast explains the refusal, and false keeps the dialog open.
bool TableLabelDialog::acceptsText(const QString &text)
{
    if (text.isEmpty())
        _container.read(messageToastProvider)->showInfo(this, ::tr(ZQrCodesStrings::enterTableNameFirst));
    return !text.isEmpty();
}

QCoro::Task<std::optional<QString>> TableLabelDialog::ask(QWidget *context, ZProviderContainer &container,
                                                          QString title, QString confirmLabel, QString initialText)
{
    // Without a context the dialog has no parent window.
    return run(
        new TableLabelDialog(container, title, confirmLabel, initialText, context ? context->window() : nullptr));
}

#include "moc_table_label_dialog.cpp"
