/*
 * Lets the user edit a weekday and a time, and hands the pair back through a coroutine. ask()
 * creates the dialog, waits for it to close, copies the selection out and deletes it. While it is
 * open, the drop-down writes to _weekday and the time picker to _minutes; these are working values
 * that Save copies into _selection. Closing in another way leaves _selection empty.
 */
#include "features/settings/ui/widgets/weekly_summary_schedule_dialog.h"

#include "features/settings/domain/weekly_summary_schedule.h"
#include "features/settings/ui/locale/settings_strings.h"
#include "features/settings/ui/widgets/settings_value_tile.h"
#include "features/settings/ui/widgets/weekday_label.h"
#include "platform/async/fire_and_forget.h"
#include "platform/async/owner_guard.h"
#include "ui/design/style_variant.h"
#include "ui/locale/locale_state.h"
#include "ui/locale/strings/general_strings.h"
#include "ui/widgets/button.h"
#include "ui/widgets/dialog.h"
#include "ui/widgets/time_picker_dialog.h"

#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// These strings are both the items' stored data and the keys for their labels. They have to match
// the spelling of the normalised weekday, or findData() returns -1 and the drop-down opens with
// nothing selected.
constexpr const char *kWeekdays[] = {"monday", "tuesday", "wednesday", "thursday", "friday", "saturday", "sunday"};

} // namespace

// Both values are normalised before any widget reads them. The widgets are created without a
// parent and get one when they are added to a layout below.
WeeklySummaryScheduleDialog::WeeklySummaryScheduleDialog(const QString &initialWeekday, int initialMinutes,
                                                         QWidget *parent)
    : QDialog(parent), _weekday(normalizeWeeklySummaryWeekday(initialWeekday)),
      _minutes(normalizeWeeklySummaryTimeMinutes(initialMinutes)), _weekdayField(new QComboBox),
      _timeRow(new SettingsValueTile),
      _cancelButton(new ZButton(::tr(ZGeneralStrings::cancel), ZButton::Variant::text)),
      _saveButton(new ZButton(::tr(ZGeneralStrings::save), ZButton::Variant::filled))
{
    using enum ZSettingsStrings;
    setObjectName(QStringLiteral("weeklySummaryScheduleDialog"));
    setWindowTitle(::tr(weeklySummaryScheduleTitle));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 20);
    layout->setSpacing(16);
    auto *heading = new QLabel(::tr(weeklySummaryScheduleTitle), this);
    heading->setTextFormat(Qt::PlainText);
    ZStyleVariant::setProperty(heading, ZStyleVariant::textStyleProperty, "headlineSmall");
    layout->addWidget(heading);

    auto *content = new QWidget;
    content->setFixedWidth(360);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *weekdayLabel = new QLabel(::tr(weeklySummaryScheduleWeekdayLabel));
    weekdayLabel->setTextFormat(Qt::PlainText);
    ZStyleVariant::setProperty(weekdayLabel, ZStyleVariant::textStyleProperty, "labelLarge");
    column->addWidget(weekdayLabel);
    column->addSpacing(6);
    _weekdayField->setObjectName(QStringLiteral("scheduleWeekdayField"));
    for (const char *weekday : kWeekdays)
        _weekdayField->addItem(settingsWeekdayLabel(QString::fromLatin1(weekday)), QString::fromLatin1(weekday));
    _weekdayField->setCurrentIndex(_weekdayField->findData(_weekday));
    // Connected only once the list is filled and the initial day chosen: the first item added to
    // an empty combo box becomes current, and that signal would overwrite _weekday with "monday".
    connect(_weekdayField, &QComboBox::currentIndexChanged, this, [this](int index) {
        const QString weekday = _weekdayField->itemData(index).toString();
        // An index of -1 has no data and gives an empty string; the last valid weekday is then
        // kept.
        if (!weekday.isEmpty())
            _weekday = weekday;
    });
    column->addWidget(_weekdayField);
    column->addSpacing(12);
    _timeRow->setObjectName(QStringLiteral("scheduleTimeRow"));
    _timeRow->setLeadingIcon(QStringLiteral("schedule"));
    _timeRow->setTexts(::tr(weeklySummaryScheduleTimeLabel));
    connect(_timeRow, &SettingsValueTile::clicked, this, [this] {
        // One picker at a time: further clicks are ignored until _pickTime() clears the flag.
        if (!_picking)
            fireAndForget(_pickTime(), QStringLiteral("WeeklySummaryScheduleDialog._pickTime"));
    });
    column->addWidget(_timeRow);
    layout->addWidget(content);
    _showTime();

    _cancelButton->setObjectName(QStringLiteral("scheduleCancelButton"));
    _saveButton->setObjectName(QStringLiteral("scheduleSaveButton"));
    ZDialog::addActionRow(this, layout, _cancelButton, _saveButton);
    connect(_saveButton, &QPushButton::clicked, this, [this] {
        // Set before accept(), because ask() reads the selection once the dialog has finished.
        _selection = WeeklySummaryScheduleSelection{_weekday, _minutes};
        accept();
    });
}

QCoro::Task<void> WeeklySummaryScheduleDialog::_pickTime()
{
    // The dialog can be destroyed while the picker is open, so no member may be used after the
    // co_await until this guard has been checked.
    const ZOwnerGuard alive(this);
    _picking = true;
    const std::optional<QTime> picked = co_await ZTimePickerDialog::pick(
        this, ::tr(ZSettingsStrings::weeklySummaryScheduleTimeLabel), weeklySummaryTimeOfDay(_minutes));
    if (!alive)
        co_return;
    // Cleared before the result is looked at, so that the row can be clicked again after a
    // cancelled pick too.
    _picking = false;
    if (!picked)
        co_return;
    // Minutes after midnight: 18:30 becomes 18 * 60 + 30 = 1110.
    _minutes = picked->hour() * 60 + picked->minute();
    _showTime();
}

void WeeklySummaryScheduleDialog::_showTime()
{
    _timeRow->setValue(formatWeeklySummaryTime(ZLocaleState::instance().locale().toQLocale(), _minutes));
}

QCoro::Task<std::optional<WeeklySummaryScheduleSelection>>
WeeklySummaryScheduleDialog::ask(QWidget *context, QString initialWeekday, int initialMinutes)
{
    // Becomes null if the parent window destroys the dialog during the wait; the result is then
    // empty and the delete below does nothing.
    QPointer<WeeklySummaryScheduleDialog> dialog =
        new WeeklySummaryScheduleDialog(initialWeekday, initialMinutes, context ? context->window() : nullptr);
    const int result = co_await ZDialog::show(dialog, false);
    std::optional<WeeklySummaryScheduleSelection> selection;
    if (dialog && result == QDialog::Accepted)
        selection = dialog->selection();
    delete dialog.data();
    co_return selection;
}

#include "moc_weekly_summary_schedule_dialog.cpp"
