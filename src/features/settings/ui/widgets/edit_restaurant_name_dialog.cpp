/*
 * Sets up the shared text entry dialog for a restaurant name and adds the one rule that the name
 * must not be empty. The base class runs the dialog and asks acceptsText whether a text may be
 * submitted; a refusal shows a notice.
 */
#include "features/settings/ui/widgets/edit_restaurant_name_dialog.h"

#include "features/onboarding/ui/locale/onboarding_strings.h"
#include "features/settings/ui/locale/settings_strings.h"
#include "platform/state/provider_container.h"
#include "providers/data_providers.h"
#include "ui/locale/strings/general_strings.h"
#include "ui/widgets/message_toast.h"
#include "ui/widgets/text_field.h"

#include <QLineEdit>

EditRestaurantNameDialog::EditRestaurantNameDialog(ZProviderContainer &container, const QString &currentName,
                                                   QWidget *parent)
    : ZTextEntryDialog({.title = ::tr(ZSettingsStrings::editRestaurantNameTitle),
                        .fieldLabel = ::tr(ZOnboardingStrings::restaurantName),
                        .confirmLabel = ::tr(ZGeneralStrings::save),
                        .initialText = currentName},
                       {.dialog = QStringLiteral("editRestaurantNameDialog"),
                        .field = QStringLiteral("editRestaurantNameField"),
                        .cancelButton = QStringLiteral("editRestaurantNameCancelButton"),
                        .confirmButton = QStringLiteral("editRestaurantNameSaveButton")},
                       parent),
      _container(container)
{
    // Turns off word prediction, since a name need not be a dictionary word.
    field()->lineEdit()->setInputMethodHints(Qt::ImhNoPredictiveText);
}

bool EditRestaurantNameDialog::acceptsText(const QString &text)
{
    if (text.isEmpty())
        ZMessageToast(*_container.read(loggerProvider)).showError(this, ::tr(ZSettingsStrings::restaurantNameEmpty));
    // isEmpty does not trim: a text of two blanks would pass, so refusing blank names relies on
    // the text arriving trimmed.
    return !text.isEmpty();
}

QCoro::Task<std::optional<QString>> EditRestaurantNameDialog::ask(QWidget *context, ZProviderContainer &container,
                                                                  QString currentName)
{
    // Not a coroutine itself: it hands the new dialog to run and returns its task. A null context
    // gives a dialog without a parent.
    return run(new EditRestaurantNameDialog(container, currentName, context ? context->window() : nullptr));
}

#include "moc_edit_restaurant_name_dialog.cpp"
