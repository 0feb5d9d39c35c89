#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class QAction;
class QLabel;
class QLineEdit;
class QToolButton;

// A labelled single-line text field: a label above, an optional leading Material icon, an optional visibility
// toggle for passwords, and an error line below that shows the result of the last validate(). Everything it shows
// is plain text. Child object names: "textFieldLabel", "textFieldInput", "textFieldError", "passwordToggle".
class ZTextField : public QWidget {
    Q_OBJECT
public:
    // Returns the error text for a value, or an empty text when the value is fine.
    using Validator = std::function<QString(const QString &value)>;

    explicit ZTextField(const QString &label = {}, QWidget *parent = nullptr);

    QLineEdit *lineEdit() const { return _input; }
    QString text() const;
    void setText(const QString &text);

    void setLabel(const QString &label);
    QString label() const;
    void setHint(const QString &hint);
    // A Material icon name ("email", "lock", "person"); empty removes it.
    void setLeadingIcon(const QString &iconName);

    // A password field hides its text and gets a toggle at its end (an open eye while hidden, a crossed-out eye
    // while shown).
    void setPassword(bool password);
    bool isObscured() const;
    void setObscured(bool obscured);
    QToolButton *passwordToggle() const;

    void setValidator(Validator validator) { _validator = std::move(validator); }
    // Runs the validator on the current text and shows its message (or clears the error line). True when valid.
    bool validate();
    void setErrorText(const QString &error);
    QString errorText() const { return _error; }
    bool hasError() const { return !_error.isEmpty(); }

Q_SIGNALS:
    // Enter was pressed in the field.
    void submitted();
    void textChanged(const QString &text);

private:
    void refreshIcons();

    QLabel *_label;
    QLineEdit *_input;
    QLabel *_errorLabel;
    QAction *_leadingAction = nullptr;
    QAction *_toggleAction = nullptr;
    QString _leadingIconName;
    QString _error;
    Validator _validator;
};
