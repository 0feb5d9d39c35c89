#pragma once

#include <QCoroTask>
#include <QDialog>
#include <QString>

#include <optional>

class ZButton;
class ZTextField;

// Asks for the name of a design to save: "Save design" with one "Design name" field, filled with the suggestion
// and focused on opening, Cancel and "Save design". Submitting (the button or Enter) with a blank name shows "Enter
// a design name first." under the field and keeps the dialog open; otherwise the dialog closes with the trimmed
// name. Object names: "qrDesignNameDialog", "qrDesignNameField", "qrDesignNameCancelButton",
// "qrDesignNameSaveButton".
class ZQrDesignNameDialog : public QDialog {
    Q_OBJECT
public:
    explicit ZQrDesignNameDialog(const QString &suggestion, QWidget *parent = nullptr);

    QString name() const { return _name; }
    ZTextField *nameField() const { return _field; }

    // Opens the dialog over `context`'s window; the trimmed name, or none when it was closed without one.
    static QCoro::Task<std::optional<QString>> ask(QWidget *context, QString suggestion);

private:
    void _submit();

    ZTextField *_field;
    ZButton *_cancelButton;
    ZButton *_saveButton;
    QString _name;
};
