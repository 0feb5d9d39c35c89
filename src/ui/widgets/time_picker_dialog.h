#pragma once

#include <QCoroTask>
#include <QDialog>
#include <QString>
#include <QTime>

#include <optional>

class QDialogButtonBox;
class QTimeEdit;

// A small dialog that asks for a time of day on the 24-hour clock (hours and minutes, "HH:mm" whatever the locale
// or system setting), with the toolkit's OK and Cancel buttons in our own words. Object names: "timePickerEdit",
// "timePickerButtons".
class ZTimePickerDialog : public QDialog {
    Q_OBJECT
public:
    ZTimePickerDialog(const QString &title, QTime initial, QWidget *parent = nullptr);

    QTime time() const;
    QTimeEdit *timeEdit() const { return _edit; }
    QDialogButtonBox *buttons() const { return _buttons; }

    // Opens the picker over `context`'s window; the picked time, or none when it was cancelled.
    static QCoro::Task<std::optional<QTime>> pick(QWidget *context, QString title, QTime initial);

private:
    void _applyTexts();

    QTimeEdit *_edit;
    QDialogButtonBox *_buttons;
};
