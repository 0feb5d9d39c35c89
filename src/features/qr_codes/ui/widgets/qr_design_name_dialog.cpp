/*
 * Fills the shared text entry dialog with the texts and object names for naming a design, and adds
 * the rule that the name must not be empty. ask() creates the dialog and leaves running it to the
 * base class.
 */
#include "features/qr_codes/ui/widgets/qr_design_name_dialog.h"

#include "features/qr_codes/ui/locale/qr_codes_strings.h"
#include "ui/widgets/text_field.h"

ZQrDesignNameDialog::ZQrDesignNameDialog(const QString &suggestion, QWidget *parent)
    : ZTextEntryDialog({.title = ::tr(ZQrCodesStrings::qrDesignerSaveDesignDialogTitle),
                        .fieldLabel = ::tr(ZQrCodesStrings::qrDesignerDesignNameLabel),
                        .confirmLabel = ::tr(ZQrCodesStrings::qrDesignerSaveDesignAction),
                        .initialText = suggestion},
                       {.dialog = QStringLiteral("qrDesignNameDialog"),
                        .field = QStringLiteral("qrDesignNameField"),
                        .cancelButton = QStringLiteral("qrDesignNameCancelButton"),
                        .confirmButton = QStringLiteral("qrDesignNameSaveButton")},
                       parent)
{}

bool ZQrDesignNameDialog::acceptsText(const QString &text)
{
    // Set on every check, so a valid name also clears the error left by an earlier empty one.
    field()->setErrorText(text.isEmpty() ? ::tr(ZQrCodesStrings::qrDesignerDesignNameRequired) : QString());
    return !text.isEmpty();
}

QCoro::Task<std::optional<QString>> ZQrDesignNameDialog::ask(QWidget *context, QString suggestion)
{
    // Not a coroutine itself: the context is used right here, before the task is returned, so it
    // need not outlive the call.
    return run(new ZQrDesignNameDialog(suggestion, context ? context->window() : nullptr));
}

#include "moc_qr_design_name_dialog.cpp"
