#include "features/settings/ui/widgets/edit_restaurant_name_dialog.h"

#include "features/onboarding/ui/locale/onboarding_strings.h"
#include "features/settings/ui/locale/settings_strings.h"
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

EditRestaurantNameDialog::EditRestaurantNameDialog(ZProviderContainer &container, const QString &currentName,
                                                   QWidget *parent)
    : QDialog(parent), _container(container), _field(new ZTextField(::tr(ZOnboardingStrings::restaurantName))),
      _cancelButton(new ZButton(::tr(ZGeneralStrings::cancel), ZButton::Variant::text)),
      _saveButton(new ZButton(::tr(ZGeneralStrings::save), ZButton::Variant::filled))
{
    const QString title = ::tr(ZSettingsStrings::editRestaurantNameTitle);
    setObjectName(QStringLiteral("editRestaurantNameDialog"));
    setWindowTitle(title);
    setMinimumWidth(360);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 20);
    layout->setSpacing(16);
    auto *heading = new QLabel(title, this);
    heading->setTextFormat(Qt::PlainText);
    heading->setWordWrap(true);
    ZStyleVariant::setProperty(heading, ZStyleVariant::textStyleProperty, "headlineSmall");
    layout->addWidget(heading);

    _field->setObjectName(QStringLiteral("editRestaurantNameField"));
    _field->setText(currentName);
    _field->lineEdit()->setInputMethodHints(Qt::ImhNoPredictiveText);
    layout->addWidget(_field);

    auto *actions = new QHBoxLayout;
    actions->setSpacing(8);
    actions->addStretch(1);
    _cancelButton->setObjectName(QStringLiteral("editRestaurantNameCancelButton"));
    _saveButton->setObjectName(QStringLiteral("editRestaurantNameSaveButton"));
    _cancelButton->setAutoDefault(false);
    _saveButton->setAutoDefault(false);
    actions->addWidget(_cancelButton);
    actions->addWidget(_saveButton);
    layout->addLayout(actions);

    connect(_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(_saveButton, &QPushButton::clicked, this, &EditRestaurantNameDialog::_submit);
    // Enter submits wherever the focus is inside the dialog (the field's own Enter arrives here too).
    new ZSubmitOnEnter(this, [this] { _submit(); });
    QTimer::singleShot(0, _field->lineEdit(), [edit = _field->lineEdit()] {
        edit->setFocus(Qt::OtherFocusReason);
        edit->selectAll();
    });
}

void EditRestaurantNameDialog::_submit()
{
    const QString name = _field->text().trimmed();
    if (name.isEmpty()) {
        ZMessageToast(*_container.read(loggerProvider)).showError(this, ::tr(ZSettingsStrings::restaurantNameEmpty));
        return;
    }
    if (result() == QDialog::Accepted && !isVisible())
        return;
    _name = name;
    accept();
}

QCoro::Task<std::optional<QString>> EditRestaurantNameDialog::ask(QWidget *context, ZProviderContainer &container,
                                                                  QString currentName)
{
    QPointer<EditRestaurantNameDialog> dialog =
        new EditRestaurantNameDialog(container, currentName, context ? context->window() : nullptr);
    const int result = co_await ZDialog::show(dialog, false);
    std::optional<QString> name;
    if (dialog && result == QDialog::Accepted)
        name = dialog->name();
    delete dialog.data();
    co_return name;
}

#include "moc_edit_restaurant_name_dialog.cpp"
