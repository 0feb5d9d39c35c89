#pragma once

#include <QCoroTask>
#include <QDialog>
#include <QString>
#include <QStringList>

class QWidget;
class ZButton;

// A question with two answers: the title, one or more paragraphs of plain text, "Cancel" and the confirm button
// (filled, or in the error colour for destructive actions). Accepted only by the confirm button; Cancel, Escape and
// closing reject it. Object names: "confirmDialogTitle", "confirmDialogMessage", "confirmDialogCancelButton" and the
// confirm button's name from the options ("confirmDialogConfirmButton" when none is given).
class ZConfirmDialog : public QDialog {
    Q_OBJECT
public:
    struct Options {
        QString title;
        QStringList paragraphs;
        QString confirmLabel;
        bool destructive = false;
        QString confirmObjectName;
    };

    explicit ZConfirmDialog(Options options, QWidget *parent = nullptr);

    ZButton *confirmButton() const { return _confirmButton; }
    ZButton *cancelButton() const { return _cancelButton; }

    // Opens the dialog over `context`'s window and completes with true only when it was confirmed.
    static QCoro::Task<bool> ask(QWidget *context, Options options);

private:
    ZButton *_cancelButton;
    ZButton *_confirmButton;
};
