/*
 * Asks the user for a filter's name on top of the shared text-entry dialog: ask() builds and runs
 * it, and the rule for blank names lives in the field's validator, which acceptsText() triggers.
 */
#include "features/feedback/ui/widgets/feedback_filter_name_dialog.h"

#include "features/feedback/ui/locale/feedback_strings.h"
#include "ui/widgets/text_field.h"

FeedbackFilterNameDialog::FeedbackFilterNameDialog(const QString &initialName, QWidget *parent)
    : ZTextEntryDialog({.title = ::tr(ZFeedbackStrings::saveFeedbackFilterDialogTitle),
                        .fieldLabel = ::tr(ZFeedbackStrings::feedbackFilterNameLabel),
                        .confirmLabel = ::tr(ZFeedbackStrings::saveFeedbackFilterAction),
                        .initialText = initialName},
                       {.dialog = QStringLiteral("feedbackFilterNameDialog"),
                        .field = QStringLiteral("feedbackFilterNameField"),
                        .cancelButton = QStringLiteral("feedbackFilterNameCancel"),
                        .confirmButton = QStringLiteral("feedbackFilterNameSave")},
                       parent, EnterSubmits::inField)
{
    // An empty result means the value is valid, any other is the message to show. A name of three
    // spaces trims to nothing and gets the message, while " Late " passes.
    field()->setValidator([](const QString &value) {
        return value.trimmed().isEmpty() ? ::tr(ZFeedbackStrings::feedbackFilterNameRequired) : QString();
    });
}

// The argument goes unused because validate() works on the field itself, so this answer and the
// field's message come from one rule.
bool FeedbackFilterNameDialog::acceptsText(const QString &) { return field()->validate(); }

QCoro::Task<std::optional<QString>> FeedbackFilterNameDialog::ask(QWidget *context, QString initialName)
{
    // The parent is the whole window around `context`, not `context` itself; with a null `context`
    // the dialog gets no parent.
    return run(new FeedbackFilterNameDialog(initialName, context ? context->window() : nullptr));
}

#include "moc_feedback_filter_name_dialog.cpp"
