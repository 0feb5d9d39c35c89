#pragma once

#include <QCoroTask>
#include <QDialog>
#include <QString>

#include <optional>

class QComboBox;
class SettingsValueTile;
class ZButton;

// What the schedule dialog's Save button gives: a weekday ("monday" to "sunday") and a time in minutes after
// midnight (0 to 1439).
struct WeeklySummaryScheduleSelection {
    QString weekday;
    int minutes = 0;

    friend bool operator==(const WeeklySummaryScheduleSelection &, const WeeklySummaryScheduleSelection &) = default;
};

// The weekly summary schedule: a weekday drop-down (Monday to Sunday) and the time of day on the 24-hour clock,
// changed in a time picker above the dialog. Opens on the normalised initial values (a time outside 0 to 1439
// opens at 09:00). Save closes it with the selection; Cancel, Escape and closing give none.
// Object names: "scheduleWeekdayField", "scheduleTimeRow", "scheduleCancelButton", "scheduleSaveButton".
class WeeklySummaryScheduleDialog : public QDialog {
    Q_OBJECT
public:
    WeeklySummaryScheduleDialog(const QString &initialWeekday, int initialMinutes, QWidget *parent = nullptr);

    QString selectedWeekday() const { return _weekday; }
    int selectedMinutes() const { return _minutes; }
    std::optional<WeeklySummaryScheduleSelection> selection() const { return _selection; }

    // Opens the dialog over `context`'s window; the saved selection, or none.
    static QCoro::Task<std::optional<WeeklySummaryScheduleSelection>> ask(QWidget *context, QString initialWeekday,
                                                                          int initialMinutes);

private:
    QCoro::Task<void> _pickTime();
    void _showTime();

    QString _weekday;
    int _minutes;
    QComboBox *_weekdayField;
    SettingsValueTile *_timeRow;
    ZButton *_cancelButton;
    ZButton *_saveButton;
    std::optional<WeeklySummaryScheduleSelection> _selection;
    bool _picking = false;
};
