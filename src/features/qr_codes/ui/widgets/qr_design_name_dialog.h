#pragma once

#include "ui/widgets/text_entry_dialog.h"

// Asks for the name of a design to save: "Save design" with one "Design name" field, filled with the suggestion
// and focused on opening, Cancel and "Save design". Submitting (the button or Enter) with a blank name shows "Enter
// a design name first." under the field and keeps the dialog open; otherwise the dialog closes with the trimmed
// name. Object names: "qrDesignNameDialog", "qrDesignNameField", "qrDesignNameCancelButton",
// "qrDesignNameSaveButton".
class ZQrDesignNameDialog : public ZTextEntryDialog {
    Q_OBJECT
public:
    explicit ZQrDesignNameDialog(const QString &suggestion, QWidget *parent = nullptr);

    QString name() const { return text(); }
    ZTextField *nameField() const { return field(); }

    // Opens the dialog over `context`'s window; the trimmed name, or none when it was closed without one.
    static QCoro::Task<std::optional<QString>> ask(QWidget *context, QString suggestion);

protected:
    bool acceptsText(const QString &text) override;
};
