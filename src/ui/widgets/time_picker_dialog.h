#pragma once

#include <QCoroTask>
#include <QDialog>
#include <QString>
#include <QTime>

#include <optional>

class QTimeEdit;
class ZButton;

// A small dialog that asks for a time of day on the 24-hour clock (hours and minutes, "HH:mm" whatever the locale
// or system setting): the time field in the design's field look (the arrow keys and the wheel step the hour or
// the minute under the cursor), then Cancel and OK as every dialog of ours has them. Enter in the field is OK.
// Object names: "timePickerEdit", "timePickerCancelButton", "timePickerOkButton".
class ZTimePickerDialog : public QDialog {
    Q_OBJECT
public:
    ZTimePickerDialog(const QString &title, QTime initial, QWidget *parent = nullptr);

    QTime time() const;
    QTimeEdit *timeEdit() const { return _edit; }
    ZButton *cancelButton() const { return _cancelButton; }
    ZButton *okButton() const { return _okButton; }

    // Opens the picker over `context`'s window; the picked time, or none when it was cancelled.
    static QCoro::Task<std::optional<QTime>> pick(QWidget *context, QString title, QTime initial);

private:
    void _applyTexts();

    QTimeEdit *_edit;
    ZButton *_cancelButton;
    ZButton *_okButton;
};
