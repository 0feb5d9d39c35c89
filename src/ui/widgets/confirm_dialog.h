#pragma once

#include <QCoroTask>
#include <QDialog>
#include <QString>
#include <QStringList>

class QWidget;
class ZButton;

// A question with two answers: the title, one or more paragraphs of plain text, "Cancel" (or the options' own text)
// and the confirm button (filled, or in the error colour for destructive actions). Accepted only by the confirm
// button; Cancel, Escape and closing reject it. Without a cancel button it is a notice that the confirm button
// acknowledges. Object names: "confirmDialogTitle", "confirmDialogMessage", and the buttons' names from the options
// ("confirmDialogCancelButton" and "confirmDialogConfirmButton" when none are given).
class ZConfirmDialog : public QDialog {
    Q_OBJECT
public:
    struct Options {
        QString title;
        QStringList paragraphs;
        QString confirmLabel;
        bool destructive = false;
        QString confirmObjectName;
        // Empty: "Cancel".
        QString cancelLabel;
        QString cancelObjectName;
        bool withCancel = true;
    };

    explicit ZConfirmDialog(Options options, QWidget *parent = nullptr);

    ZButton *confirmButton() const { return _confirmButton; }
    // None for a notice.
    ZButton *cancelButton() const { return _cancelButton; }

    // Opens the dialog over `context`'s window and completes with true only when it was confirmed.
    static QCoro::Task<bool> ask(QWidget *context, Options options);

private:
    ZButton *_cancelButton;
    ZButton *_confirmButton;
};
