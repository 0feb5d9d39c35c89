/*
 * Builds a small form around one text field and turns a confirmed entry into a trimmed name. The
 * confirm button and Enter both lead to _submit(), which either shows a notice and leaves the
 * dialog open, or stores the name and accepts. Until that happens name() is empty.
 */
#include "features/restaurant/ui/widgets/add_restaurant_name_dialog.h"

#include "features/restaurant/ui/locale/restaurant_strings.h"
#include "platform/state/provider_container.h"
#include "providers/data_providers.h"
#include "ui/design/style_variant.h"
#include "ui/locale/strings/general_strings.h"
#include "ui/widgets/button.h"
#include "ui/widgets/dialog.h"
#include "ui/widgets/message_toast.h"
#include "ui/widgets/submit_on_enter.h"
#include "ui/widgets/text_field.h"

#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

AddRestaurantNameDialog::AddRestaurantNameDialog(ZProviderContainer &container, const QString &title,
                                                 const QString &confirmLabel, QWidget *parent)
    : QDialog(parent), _container(container), _field(new ZTextField(::tr(ZRestaurantStrings::addRestaurantNameLabel))),
      _cancelButton(new ZButton(::tr(ZGeneralStrings::cancel), ZButton::Variant::text)),
      _confirmButton(new ZButton(confirmLabel, ZButton::Variant::filled))
{
    setObjectName(QStringLiteral("addRestaurantNameDialog"));
    setWindowTitle(title);
    setMinimumWidth(360);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 20);
    layout->setSpacing(16);
    auto *heading = new QLabel(title, this);
    heading->setObjectName(QStringLiteral("addRestaurantTitle"));
    // Plain text keeps a title containing something like "<b>" from being read as markup.
    heading->setTextFormat(Qt::PlainText);
    heading->setWordWrap(true);
    ZStyleVariant::setProperty(heading, ZStyleVariant::textStyleProperty, "headlineMedium");
    ZStyleVariant::setProperty(heading, ZStyleVariant::emphasisProperty, "bold");
    layout->addWidget(heading);

    // The field was created without a parent; adding it to the layout makes the dialog its owner.
    _field->setObjectName(QStringLiteral("addRestaurantNameField"));
    _field->lineEdit()->setInputMethodHints(Qt::ImhNoPredictiveText);
    layout->addWidget(_field);

    _cancelButton->setObjectName(QStringLiteral("addRestaurantCancelButton"));
    _confirmButton->setObjectName(QStringLiteral("addRestaurantConfirmButton"));
    ZDialog::addActionRow(this, layout, _cancelButton, _confirmButton);

    connect(_confirmButton, &QPushButton::clicked, this, &AddRestaurantNameDialog::_submit);
    // Blank input is stopped here because _submit() would answer it with a notice; Enter on a
    // blank field does nothing.
    new ZSubmitOnEnter(_field->lineEdit(), [this] {
        if (!_field->text().trimmed().isEmpty())
            _submit();
    });
    // The field takes the focus as soon as the dialog shows.
    QTimer::singleShot(0, _field->lineEdit(), [edit = _field->lineEdit()] { edit->setFocus(Qt::OtherFocusReason); });
}

void AddRestaurantNameDialog::_submit()
{
    const QString name = _field->text().trimmed();
    // A blank entry returns before _answered is set, so the user can correct it and confirm again.
    if (name.isEmpty()) {
        // The notice floats over the window that opened the dialog.
        QWidget *context = parentWidget() ? parentWidget() : this;
        ZMessageToast(*_container.read(loggerProvider))
            .showError(context, ::tr(ZRestaurantStrings::addRestaurantNameEmpty));
        return;
    }
    // The button and Enter can both get here, so a second confirmation must not replace the name
    // or accept twice.
    if (_answered)
        return;
    // Both members are set before accept(), since its signals may run code that reads name() at
    // once.
    _answered = true;
    _name = name;
    accept();
}

#include "moc_add_restaurant_name_dialog.cpp"
