#pragma once

#include <QString>
#include <QWidget>

#include <exception>
#include <functional>

class QLabel;
class ZButton;

// The view shown in place of content that failed to load: the error icon, a title, a message and a filled button
// that calls the retry action, centred in the available space. Title and message are plain text. Child object
// names: "errorStateIcon", "errorStateTitle", "errorStateMessage", "errorStateRetryButton".
// Texts given as functions are made again after a language switch (a catalogue text, a message in the current
// language); texts given as strings stay as they are.
class ZErrorState : public QWidget {
    Q_OBJECT
public:
    using Text = std::function<QString()>;

    ZErrorState(Text title, Text message, Text buttonLabel, std::function<void()> onRetry, QWidget *parent = nullptr);
    ZErrorState(const QString &title, const QString &message, const QString &buttonLabel, std::function<void()> onRetry,
                QWidget *parent = nullptr);

    // The message of a failed load in the current language: the error's own message, else "Please try again in a
    // moment.".
    static Text loadMessage(std::exception_ptr error);

    ZButton *retryButton() const { return _button; }
    // Says another failure's message.
    void setMessage(Text message);

private:
    void applyLook();

    Text _titleText;
    Text _messageText;
    Text _buttonText;

    QLabel *_icon;
    QLabel *_title;
    QLabel *_message;
    ZButton *_button;
    std::function<void()> _onRetry;
};
