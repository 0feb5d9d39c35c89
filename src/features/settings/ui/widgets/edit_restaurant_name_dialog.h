#pragma once

#include <QCoroTask>
#include <QDialog>
#include <QString>

#include <optional>

class ZButton;
class ZProviderContainer;
class ZTextField;

// Renames a restaurant: one "Restaurant name" field, filled with the current name and focused on opening, with
// Cancel and Save. Save, Enter in the field and Enter anywhere in the dialog submit: a name of only blanks shows
// "Please enter a restaurant name." as an error notice and keeps the dialog open with its text; otherwise the
// dialog closes with the trimmed name. Object names: "editRestaurantNameField", "editRestaurantNameCancelButton",
// "editRestaurantNameSaveButton".
class EditRestaurantNameDialog : public QDialog {
    Q_OBJECT
public:
    EditRestaurantNameDialog(ZProviderContainer &container, const QString &currentName, QWidget *parent = nullptr);

    QString name() const { return _name; }
    ZTextField *nameField() const { return _field; }

    // Opens the dialog over `context`'s window; the trimmed new name, or none when it was cancelled.
    static QCoro::Task<std::optional<QString>> ask(QWidget *context, ZProviderContainer &container,
                                                   QString currentName);

private:
    void _submit();

    ZProviderContainer &_container;
    ZTextField *_field;
    ZButton *_cancelButton;
    ZButton *_saveButton;
    QString _name;
};
