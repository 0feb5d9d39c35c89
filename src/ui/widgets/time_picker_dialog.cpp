/*
 * Shows a title, an hour-and-minute field and two buttons, and hands the chosen time back through
 * a coroutine. pick() is the whole round trip: it builds the dialog, waits for ZDialog::show,
 * reads time() only after an accepted result and then deletes the dialog itself. The button
 * captions are set apart from the construction, in _applyTexts, which ZLook::bind is given to run.
 */
#include "ui/widgets/time_picker_dialog.h"

#include "ui/design/look.h"
#include "ui/design/style_variant.h"
#include "ui/locale/strings/general_strings.h"
#include "ui/widgets/button.h"
#include "ui/widgets/dialog.h"

#include <QLabel>
#include <QPointer>
#include <QTimeEdit>
#include <QTimer>
#include <QVBoxLayout>

ZTimePickerDialog::ZTimePickerDialog(const QString &title, QTime initial, QWidget *parent)
    : QDialog(parent), _edit(new QTimeEdit(initial)), _cancelButton(new ZButton({}, ZButton::Variant::text)),
      _okButton(new ZButton({}, ZButton::Variant::filled))
{
    setObjectName(QStringLiteral("timePickerDialog"));
    setWindowTitle(title);
    setMinimumWidth(280);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 20);
    layout->setSpacing(16);
    auto *heading = new QLabel(title, this);
    heading->setTextFormat(Qt::PlainText);
    ZStyleVariant::setProperty(heading, ZStyleVariant::textStyleProperty, "titleLarge");
    layout->addWidget(heading);

    _edit->setObjectName(QStringLiteral("timePickerEdit"));
    // The 24-hour clock is fixed: the pattern names the hour with "HH" and has no AM/PM section.
    _edit->setDisplayFormat(QStringLiteral("HH:mm"));
    _edit->setTimeSpec(Qt::LocalTime);
    // Stepping past the end of a section carries on at its other end: one step up from hour 23
    // gives 00.
    _edit->setWrapping(true);
    _edit->setButtonSymbols(QAbstractSpinBox::NoButtons);
    layout->addWidget(_edit);

    _cancelButton->setObjectName(QStringLiteral("timePickerCancelButton"));
    _okButton->setObjectName(QStringLiteral("timePickerOkButton"));
    ZDialog::addActionRow(this, layout, _cancelButton, _okButton);
    connect(_okButton, &QPushButton::clicked, this, &QDialog::accept);
    ZLook::bind(this, [this] { _applyTexts(); });
    // Focus waits for the next turn of the event loop. With _edit as the timer's context, the call
    // is dropped if the field is destroyed first.
    QTimer::singleShot(0, _edit, [edit = _edit] { edit->setFocus(Qt::OtherFocusReason); });
}

void ZTimePickerDialog::_applyTexts()
{
    _okButton->setText(::tr(ZGeneralStrings::ok));
    _cancelButton->setText(::tr(ZGeneralStrings::cancel));
}

QTime ZTimePickerDialog::time() const
{
    const QTime value = _edit->time();
    // Seconds of the initial time stay in the editor though the format hides them, so the result
    // is rebuilt without them: 14:35:48 comes back as 14:35:00.
    return QTime(value.hour(), value.minute());
}

QCoro::Task<std::optional<QTime>> ZTimePickerDialog::pick(QWidget *context, QString title, QTime initial)
{
    // The parent window may be destroyed, and the dialog with it, while the coroutine is
    // suspended; the QPointer then turns null and the result stays empty.
    QPointer<ZTimePickerDialog> dialog = new ZTimePickerDialog(title, initial, context ? context->window() : nullptr);
    const int result = co_await ZDialog::show(dialog, false);
    std::optional<QTime> picked;
    if (dialog && result == QDialog::Accepted)
        picked = dialog->time();
    delete dialog.data();
    co_return picked;
}

#include "moc_time_picker_dialog.cpp"
