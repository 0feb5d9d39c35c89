/*
 * Lays out a modal question as title, message and a row of two buttons, and reports the answer
 * through the dialog's own result. The buttons are wired straight to reject and accept, so the
 * caller reads the result as with any QDialog.
 */
#include "features/feedback/ui/widgets/feedback_confirm_dialog.h"

#include "ui/design/style_variant.h"
#include "ui/locale/strings/general_strings.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

FeedbackConfirmDialog::FeedbackConfirmDialog(const QString &title, const QString &message, const QString &confirmLabel,
                                             ZButton::Variant confirmVariant, QWidget *parent)
    : QDialog(parent), _cancel(new ZButton(::tr(ZGeneralStrings::cancel), ZButton::Variant::text, this)),
      _confirm(new ZButton(confirmLabel, confirmVariant, this))
{
    setObjectName(QStringLiteral("feedbackConfirmDialog"));
    setWindowTitle(title);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 20);
    column->setSpacing(16);
    auto *heading = new QLabel(title, this);
    heading->setObjectName(QStringLiteral("feedbackConfirmDialogTitle"));
    // A QLabel otherwise guesses the format and would render text that looks like markup; the
    // message is set the same way.
    heading->setTextFormat(Qt::PlainText);
    ZStyleVariant::setProperty(heading, ZStyleVariant::textStyleProperty, "headlineSmall");
    column->addWidget(heading);
    auto *text = new QLabel(message, this);
    text->setObjectName(QStringLiteral("feedbackConfirmDialogMessage"));
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    ZStyleVariant::setProperty(text, ZStyleVariant::textStyleProperty, "bodyMedium");
    column->addWidget(text);
    auto *actions = new QHBoxLayout;
    // The stretch takes up the spare width and pushes both buttons to the right edge.
    actions->addStretch(1);
    _cancel->setObjectName(QStringLiteral("feedbackConfirmDialogCancel"));
    _confirm->setObjectName(QStringLiteral("feedbackConfirmDialogConfirm"));
    actions->addWidget(_cancel);
    actions->addWidget(_confirm);
    column->addLayout(actions);
    connect(_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(_confirm, &QPushButton::clicked, this, &QDialog::accept);
    // Enter gives the confirming answer unless another auto-default button has the focus.
    _confirm->setDefault(true);
}
