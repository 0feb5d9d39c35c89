#include "features/feedback/ui/widgets/feedback_filter_name_dialog.h"

#include "features/feedback/ui/locale/feedback_strings.h"
#include "ui/design/style_variant.h"
#include "ui/locale/strings/general_strings.h"
#include "ui/widgets/button.h"
#include "ui/widgets/submit_on_enter.h"
#include "ui/widgets/text_field.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

FeedbackFilterNameDialog::FeedbackFilterNameDialog(const QString &initialName, QWidget *parent)
    : QDialog(parent), _field(new ZTextField(::tr(ZFeedbackStrings::feedbackFilterNameLabel))),
      _cancel(new ZButton(::tr(ZGeneralStrings::cancel), ZButton::Variant::text)),
      _save(new ZButton(::tr(ZFeedbackStrings::saveFeedbackFilterAction), ZButton::Variant::filled))
{
    setObjectName(QStringLiteral("feedbackFilterNameDialog"));
    setWindowTitle(::tr(ZFeedbackStrings::saveFeedbackFilterDialogTitle));
    setMinimumWidth(360);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 20);
    layout->setSpacing(16);
    auto *heading = new QLabel(::tr(ZFeedbackStrings::saveFeedbackFilterDialogTitle), this);
    heading->setTextFormat(Qt::PlainText);
    ZStyleVariant::setProperty(heading, ZStyleVariant::textStyleProperty, "headlineSmall");
    layout->addWidget(heading);
    _field->setObjectName(QStringLiteral("feedbackFilterNameField"));
    _field->setText(initialName);
    _field->setValidator([](const QString &value) {
        return value.trimmed().isEmpty() ? ::tr(ZFeedbackStrings::feedbackFilterNameRequired) : QString();
    });
    layout->addWidget(_field);
    auto *actions = new QHBoxLayout;
    actions->addStretch(1);
    _cancel->setObjectName(QStringLiteral("feedbackFilterNameCancel"));
    _save->setObjectName(QStringLiteral("feedbackFilterNameSave"));
    _cancel->setAutoDefault(false);
    _save->setAutoDefault(false);
    actions->addWidget(_cancel);
    actions->addWidget(_save);
    layout->addLayout(actions);
    connect(_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(_save, &QPushButton::clicked, this, &FeedbackFilterNameDialog::_submit);
    new ZSubmitOnEnter(_field->lineEdit(), [this] { _submit(); });
    QTimer::singleShot(0, _field->lineEdit(), [edit = _field->lineEdit()] {
        edit->setFocus(Qt::OtherFocusReason);
        edit->selectAll();
    });
}

void FeedbackFilterNameDialog::_submit()
{
    if (!_field->validate() || result() == QDialog::Accepted)
        return;
    _name = _field->text().trimmed();
    accept();
}

#include "moc_feedback_filter_name_dialog.cpp"
