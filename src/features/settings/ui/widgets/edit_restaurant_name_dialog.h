#pragma once

#include "ui/widgets/text_entry_dialog.h"

class ZProviderContainer;

// Renames a restaurant: one "Restaurant name" field, filled with the current name and focused on opening, with
// Cancel and Save. Save, Enter in the field and Enter anywhere in the dialog submit: a name of only blanks shows
// "Please enter a restaurant name." as an error notice and keeps the dialog open with its text; otherwise the
// dialog closes with the trimmed name. Object names: "editRestaurantNameField", "editRestaurantNameCancelButton",
// "editRestaurantNameSaveButton".
class EditRestaurantNameDialog : public ZTextEntryDialog {
    Q_OBJECT
public:
    EditRestaurantNameDialog(ZProviderContainer &container, const QString &currentName, QWidget *parent = nullptr);

    QString name() const { return text(); }
    ZTextField *nameField() const { return field(); }

    // Opens the dialog over `context`'s window; the trimmed new name, or none when it was cancelled.
    static QCoro::Task<std::optional<QString>> ask(QWidget *context, ZProviderContainer &container,
                                                   QString currentName);

protected:
    bool acceptsText(const QString &text) override;

private:
    ZProviderContainer &_container;
};
