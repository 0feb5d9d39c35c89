/*
 * Asks how many tables to create, previews the numbers they will take, and runs the caller's
 * create action while the dialog stays open. Each edit of the field refreshes the preview through
 * rangeText(). The create button and Enter both lead to _submit(), which validates the text and
 * hands the count to the coroutine _create(). That locks the controls, awaits the action and then
 * closes or unlocks the dialog, depending on how it ended. ask() wraps one such run and turns the
 * dialog's result into an optional count.
 */
#include "features/qr_codes/ui/widgets/bulk_create_tables_dialog.h"

#include "features/qr_codes/ui/locale/qr_codes_strings.h"
#include "features/qr_codes/ui/widgets/table_change_failure.h"
#include "platform/async/fire_and_forget.h"
#include "platform/async/owner_guard.h"
#include "platform/state/provider_container.h"
#include "providers/data_providers.h"
#include "ui/design/style_variant.h"
#include "ui/locale/strings/general_strings.h"
#include "ui/widgets/button.h"
#include "ui/widgets/dialog.h"
#include "ui/widgets/message_toast.h"
#include "ui/widgets/submit_on_enter.h"
#include "ui/widgets/text_field.h"
#include "utils/app_error.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include <limits>

using enum ZQrCodesStrings;

BulkCreateTablesDialog::BulkCreateTablesDialog(ZProviderContainer &container, qint64 firstNumber, CreateAction create,
                                               QWidget *parent)
    : QDialog(parent), _container(container), _firstNumber(firstNumber), _createAction(std::move(create)),
      _field(new ZTextField(::tr(howManyTablesQuestion))), _range(new QLabel),
      _cancelButton(new ZButton(::tr(ZGeneralStrings::cancel), ZButton::Variant::text)),
      _createButton(new ZButton(::tr(ZGeneralStrings::create), ZButton::Variant::filled))
{
    const QString title = ::tr(createMultipleTablesTitle);
    setObjectName(QStringLiteral("bulkCreateTablesDialog"));
    setWindowTitle(title);
    setMinimumWidth(360);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 20);
    layout->setSpacing(0);
    auto *heading = new QLabel(title, this);
    heading->setTextFormat(Qt::PlainText);
    heading->setWordWrap(true);
    ZStyleVariant::setProperty(heading, ZStyleVariant::textStyleProperty, "headlineSmall");
    layout->addWidget(heading);
    layout->addSpacing(16);

    _field->setObjectName(QStringLiteral("bulkCreateCountField"));
    _field->setHint(::tr(hintExampleTen));
    _field->setText(QStringLiteral("10"));
    _field->lineEdit()->setInputMethodHints(Qt::ImhDigitsOnly);
    layout->addWidget(_field);
    layout->addSpacing(12);
    _range->setObjectName(QStringLiteral("bulkCreateRange"));
    _range->setTextFormat(Qt::PlainText);
    _range->setWordWrap(true);
    ZStyleVariant::setProperty(_range, ZStyleVariant::textStyleProperty, "bodySmall");
    ZStyleVariant::setProperty(_range, ZStyleVariant::toneProperty, "secondary");
    layout->addWidget(_range);
    layout->addSpacing(20);

    _cancelButton->setObjectName(QStringLiteral("bulkCreateCancelButton"));
    _createButton->setObjectName(QStringLiteral("bulkCreateConfirmButton"));
    ZDialog::addActionRow(this, layout, _cancelButton, _createButton);

    connect(_createButton, &QPushButton::clicked, this, &BulkCreateTablesDialog::_submit);
    // Connected after the field got its "10", so that first text does not reach this handler and
    // the label is filled by hand below.
    connect(_field, &ZTextField::textChanged, this,
            [this](const QString &text) { _range->setText(rangeText(_firstNumber, text)); });
    _range->setText(rangeText(_firstNumber, _field->text()));
    _submitOnEnter = new ZSubmitOnEnter(this, [this] { _submit(); });
    // Runs on the next pass of the event loop, with the line edit as context so that nothing
    // happens if it is gone by then. Selecting the text lets the first typed digit replace the
    // "10".
    QTimer::singleShot(0, _field->lineEdit(), [edit = _field->lineEdit()] {
        edit->setFocus(Qt::OtherFocusReason);
        edit->selectAll();
    });
}

// Works on any count, not just those _submit() accepts: from 4, "10" gives 4 + 10 - 1 = 13 and
// "500" gives 503. Empty text, "abc" or "0" leaves the end at the first number, so the text reads
// 4 to 4.
QString BulkCreateTablesDialog::rangeText(qint64 firstNumber, const QString &text)
{
    bool ok = false;
    const qint64 count = text.trimmed().toLongLong(&ok);
    qint64 last = firstNumber;
    if (ok && count >= 1) {
        // Saturates rather than overflowing for absurd counts.
        const qint64 room = std::numeric_limits<qint64>::max() - firstNumber;
        last = count - 1 > room ? std::numeric_limits<qint64>::max() : firstNumber + count - 1;
    }
    return ::trArgs(bulkCreatesTableRange, {{QStringLiteral("start"), QString::number(firstNumber)},
                                            {QStringLiteral("end"), QString::number(last)}});
}

void BulkCreateTablesDialog::_submit()
{
    // The result stays Accepted after a success, so a late click or Enter cannot start a second
    // batch while the dialog is closing.
    if (_isSubmitting || result() == QDialog::Accepted)
        return;
    bool ok = false;
    // toInt() also reports failure for a number too large for int, so such input gets the same
    // notice as "abc" or "2.5".
    const int count = _field->text().trimmed().toInt(&ok);
    if (!ok || count < 1 || count > 100) {
        _container.read(messageToastProvider)->showInfo(this, ::tr(enterNumberBetween1And100));
        return;
    }
    fireAndForget(_create(count), QStringLiteral("BulkCreateTablesDialog.create"));
}

QCoro::Task<void> BulkCreateTablesDialog::_create(int count)
{
    // Taken before the first wait, because the dialog can be destroyed while the action runs.
    const ZOwnerGuard alive(this);
    _setSubmitting(true);
    const std::shared_ptr<ZMessageToast> toast = _container.read(messageToastProvider);
    std::exception_ptr failure;
    try {
        // The call sits inside the try as well, so an exception thrown before the task exists is
        // handled like one from the awaited task.
        QCoro::Task<void> running = _createAction(count);
        co_await std::move(running);
    } catch (...) {
        failure = std::current_exception();
    }
    // The guard is tested first, since isVisible() would touch a destroyed object. If the dialog
    // is gone or hidden, the outcome is dropped without a notice.
    if (!alive || !isVisible())
        co_return;
    if (failure && ZAppError::mayHaveTakenEffect(failure)) {
        // The tables may have been made all the same: another try could make them twice, so the dialog closes and
        // the page behind it, read again, shows what was stored.
        QWidget *behind = parentWidget();
        // The parent is read before closing and carries the notice, as the dialog will no longer
        // be there to show it. The result is Rejected, so ask() returns no count here.
        reject();
        if (behind)
            toast->showError(behind, tableChangeFailureText(failure, bulkCreateTablesFailedToast));
        co_return;
    }
    if (failure) {
        toast->showError(this, tableChangeFailureText(failure, bulkCreateTablesFailedToast));
        _setSubmitting(false);
        co_return;
    }
    // Stored before accept(), because ask() reads it once the dialog has finished.
    _count = count;
    accept();
}

void BulkCreateTablesDialog::_setSubmitting(bool submitting)
{
    _isSubmitting = submitting;
    _submitOnEnter->setEnabled(!submitting);
    _cancelButton->setEnabled(!submitting);
    _createButton->setBusy(submitting);
    // Read-only rather than disabled, so the field keeps the keyboard focus for another try.
    _field->lineEdit()->setReadOnly(submitting);
}

QCoro::Task<std::optional<int>> BulkCreateTablesDialog::ask(QWidget *context, ZProviderContainer &container,
                                                            qint64 firstNumber, CreateAction create)
{
    // A QPointer, because the parent window may delete the dialog during the wait. It then reads
    // as null: no count is returned and the delete below does nothing.
    QPointer<BulkCreateTablesDialog> dialog =
        new BulkCreateTablesDialog(container, firstNumber, std::move(create), context ? context->window() : nullptr);
    const int result = co_await ZDialog::show(dialog, false);
    std::optional<int> count;
    if (dialog && result == QDialog::Accepted)
        count = dialog->count();
    delete dialog.data();
    co_return count;
}

#include "moc_bulk_create_tables_dialog.cpp"
