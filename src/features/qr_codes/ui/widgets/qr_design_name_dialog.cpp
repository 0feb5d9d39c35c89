#include "features/qr_codes/ui/widgets/qr_design_name_dialog.h"

#include "features/qr_codes/ui/locale/qr_codes_strings.h"
#include "ui/design/style_variant.h"
#include "ui/locale/strings/general_strings.h"
#include "ui/widgets/button.h"
#include "ui/widgets/dialog.h"
#include "ui/widgets/submit_on_enter.h"
#include "ui/widgets/text_field.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

ZQrDesignNameDialog::ZQrDesignNameDialog(const QString &suggestion, QWidget *parent)
    : QDialog(parent), _field(new ZTextField(::tr(ZQrCodesStrings::qrDesignerDesignNameLabel))),
      _cancelButton(new ZButton(::tr(ZGeneralStrings::cancel), ZButton::Variant::text)),
      _saveButton(new ZButton(::tr(ZQrCodesStrings::qrDesignerSaveDesignAction), ZButton::Variant::filled))
{
    const QString title = ::tr(ZQrCodesStrings::qrDesignerSaveDesignDialogTitle);
    setObjectName(QStringLiteral("qrDesignNameDialog"));
    setWindowTitle(title);
    setMinimumWidth(360);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 20);
    layout->setSpacing(16);
    auto *heading = new QLabel(title, this);
    heading->setTextFormat(Qt::PlainText);
    ZStyleVariant::setProperty(heading, ZStyleVariant::textStyleProperty, "headlineSmall");
    layout->addWidget(heading);

    _field->setObjectName(QStringLiteral("qrDesignNameField"));
    _field->setText(suggestion);
    layout->addWidget(_field);

    auto *actions = new QHBoxLayout;
    actions->setSpacing(8);
    actions->addStretch(1);
    _cancelButton->setObjectName(QStringLiteral("qrDesignNameCancelButton"));
    _saveButton->setObjectName(QStringLiteral("qrDesignNameSaveButton"));
    _cancelButton->setAutoDefault(false);
    _saveButton->setAutoDefault(false);
    actions->addWidget(_cancelButton);
    actions->addWidget(_saveButton);
    layout->addLayout(actions);

    connect(_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(_saveButton, &QPushButton::clicked, this, &ZQrDesignNameDialog::_submit);
    new ZSubmitOnEnter(this, [this] { _submit(); });
    QTimer::singleShot(0, _field->lineEdit(), [edit = _field->lineEdit()] {
        edit->setFocus(Qt::OtherFocusReason);
        edit->selectAll();
    });
}

void ZQrDesignNameDialog::_submit()
{
    const QString name = _field->text().trimmed();
    if (name.isEmpty()) {
        _field->setErrorText(::tr(ZQrCodesStrings::qrDesignerDesignNameRequired));
        return;
    }
    if (result() == QDialog::Accepted && !isVisible())
        return;
    _field->setErrorText({});
    _name = name;
    accept();
}

QCoro::Task<std::optional<QString>> ZQrDesignNameDialog::ask(QWidget *context, QString suggestion)
{
    QPointer<ZQrDesignNameDialog> dialog = new ZQrDesignNameDialog(suggestion, context ? context->window() : nullptr);
    const int result = co_await ZDialog::show(dialog, false);
    std::optional<QString> name;
    if (dialog && result == QDialog::Accepted)
        name = dialog->name();
    delete dialog.data();
    co_return name;
}

#include "moc_qr_design_name_dialog.cpp"
