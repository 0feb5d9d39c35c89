#pragma once

#include <QCoroTask>
#include <QDialog>
#include <QPointer>
#include <QString>

#include <optional>

class QLabel;
class ZButton;
class ZTextField;

// A dialog that asks for one line of text: a heading, one text field filled with a proposed text that is focused
// and selected on opening, then Cancel and the confirm button on the right. The confirm button and Enter (in the
// field, or anywhere in the dialog) submit: the trimmed text goes to acceptsText(), which either tells the owner
// why it is refused (the dialog stays open with its text) or lets the dialog close with it. It answers once.
class ZTextEntryDialog : public QDialog {
    Q_OBJECT
public:
    struct Texts {
        QString title;
        QString fieldLabel;
        QString confirmLabel;
        QString initialText;
    };
    // Object names of the parts; an empty one leaves its part unnamed.
    struct ObjectNames {
        QString dialog;
        QString title;
        QString field;
        QString cancelButton;
        QString confirmButton;
    };

    // The trimmed text the dialog closed with.
    QString text() const { return _text; }
    ZTextField *field() const { return _field; }
    ZButton *cancelButton() const { return _cancelButton; }
    ZButton *confirmButton() const { return _confirmButton; }

protected:
    enum class EnterSubmits {
        anywhere,
        inField
    };
    ZTextEntryDialog(const Texts &texts, const ObjectNames &names, QWidget *parent,
                     EnterSubmits enter = EnterSubmits::anywhere);

    // Whether the trimmed `text` may close the dialog; when not, the dialog tells the owner why.
    virtual bool acceptsText(const QString &text) = 0;

    // Opens `dialog` over its parent window and deletes it once closed: its text, or none when it was closed
    // without one.
    static QCoro::Task<std::optional<QString>> run(QPointer<ZTextEntryDialog> dialog);

private:
    void _submit();

    ZTextField *_field;
    ZButton *_cancelButton;
    ZButton *_confirmButton;
    QString _text;
    bool _answered = false;
};
