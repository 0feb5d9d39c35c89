#pragma once

#include <QDialog>
#include <QString>

class ZButton;
class ZProviderContainer;
class ZTextField;

// The dialog that asks for a new restaurant's name: a "Name" field that takes the focus when the dialog opens,
// "Cancel" and the confirm button. Confirming with a name of only blanks shows "Please enter a name." and keeps
// the dialog open; Enter in the field confirms only when the trimmed name is not empty. Accepted, name() is the
// trimmed name. Object names: "addRestaurantNameField", "addRestaurantCancelButton", "addRestaurantConfirmButton".
class AddRestaurantNameDialog : public QDialog {
    Q_OBJECT
public:
    AddRestaurantNameDialog(ZProviderContainer &container, const QString &title, const QString &confirmLabel,
                            QWidget *parent = nullptr);

    QString name() const { return _name; }
    ZTextField *nameField() const { return _field; }

private:
    void _submit();

    ZProviderContainer &_container;
    ZTextField *_field;
    ZButton *_cancelButton;
    ZButton *_confirmButton;
    QString _name;
    bool _answered = false;
};
