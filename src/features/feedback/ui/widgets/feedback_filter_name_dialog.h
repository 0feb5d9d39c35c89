#pragma once

#include <QDialog>
#include <QString>

class ZButton;
class ZTextField;

// "Save filter": one name field, prefilled and focused. Submitting (the button or Enter) with a name that is blank
// after trimming shows "Enter a filter name first." and keeps the dialog open; otherwise it accepts with the
// trimmed name. "Cancel" rejects.
class FeedbackFilterNameDialog : public QDialog {
    Q_OBJECT
public:
    explicit FeedbackFilterNameDialog(const QString &initialName, QWidget *parent = nullptr);

    QString name() const { return _name; }
    ZTextField *field() const { return _field; }
    ZButton *saveButton() const { return _save; }

private:
    void _submit();

    ZTextField *_field;
    ZButton *_cancel;
    ZButton *_save;
    QString _name;
};
