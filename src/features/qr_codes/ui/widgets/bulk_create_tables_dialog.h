#pragma once

#include <QCoroTask>
#include <QDialog>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class ZButton;
class ZProviderContainer;
class ZSubmitOnEnter;
class ZTextField;

// Creates a numbered batch of tables: a "How many tables?" field starting at "10" and focused on opening, the range
// the batch will take ("Creates Table 4 to Table 13.") below it, Cancel and Create. Submitting (Create, Enter) with
// anything but a whole number from 1 to 100 shows "Enter a number between 1 and 100." and changes nothing.
// Otherwise both buttons are disabled, Create shows a spinner, Enter does nothing, and the create action runs; on
// success the dialog closes with the count, on failure it shows the error notice and takes input again. Object
// names: "bulkCreateTablesDialog", "bulkCreateCountField", "bulkCreateRange", "bulkCreateCancelButton",
// "bulkCreateConfirmButton".
class BulkCreateTablesDialog : public QDialog {
    Q_OBJECT
public:
    using CreateAction = std::function<QCoro::Task<void>(int count)>;

    BulkCreateTablesDialog(ZProviderContainer &container, qint64 firstNumber, CreateAction create,
                           QWidget *parent = nullptr);

    ZTextField *field() const { return _field; }
    QLabel *rangeLabel() const { return _range; }
    ZButton *createButton() const { return _createButton; }
    ZButton *cancelButton() const { return _cancelButton; }
    bool isSubmitting() const { return _isSubmitting; }
    int count() const { return _count; }

    // The range text for the field's text: up to first + n - 1 when it reads as a whole number n of at least 1.
    static QString rangeText(qint64 firstNumber, const QString &text);

    // Opens the dialog over `context`'s window; the count created, or none when it was closed without one.
    static QCoro::Task<std::optional<int>> ask(QWidget *context, ZProviderContainer &container, qint64 firstNumber,
                                               CreateAction create);

private:
    void _submit();
    QCoro::Task<void> _create(int count);
    void _setSubmitting(bool submitting);

    ZProviderContainer &_container;
    qint64 _firstNumber;
    CreateAction _createAction;
    ZTextField *_field;
    QLabel *_range;
    ZButton *_cancelButton;
    ZButton *_createButton;
    ZSubmitOnEnter *_submitOnEnter = nullptr;
    bool _isSubmitting = false;
    int _count = 0;
};
