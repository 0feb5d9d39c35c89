#pragma once

#include <QFrame>
#include <QString>

class QLabel;
class ZSpinner;

// The tinted card of the account pages that tells the outcome of a step: a large icon (or, while the step runs, a
// circular progress indicator) above a centred sentence in the body-large style. The sentence is plain text, so an
// address or a message from the backend is never read as markup. Child object names: "authStatusIcon",
// "authStatusSpinner", "authStatusMessage".
class AuthStatusCard : public QFrame {
    Q_OBJECT
public:
    // The colour role of the icon, resolved against the current theme.
    enum class Tone {
        primary,
        positive,
        error
    };

    explicit AuthStatusCard(QWidget *parent = nullptr);

    // Shows the Material icon `name` in the tone's colour instead of the progress indicator.
    void setIcon(const QString &name, Tone tone);
    // Shows the progress indicator instead of the icon.
    void setBusy();
    bool isBusy() const;
    void setText(const QString &text);
    QString text() const;
    QString iconName() const { return _iconName; }

private:
    void refreshIcon();

    QLabel *_icon;
    ZSpinner *_spinner;
    QLabel *_message;
    QString _iconName;
    Tone _tone = Tone::primary;
    bool _busy = false;
};
