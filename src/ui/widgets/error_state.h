#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class QLabel;
class ZButton;

// The view shown in place of content that failed to load: the error icon, a title, a message and a filled button
// that calls the retry action, centred in the available space. Title and message are plain text. Child object
// names: "errorStateIcon", "errorStateTitle", "errorStateMessage", "errorStateRetryButton".
class ZErrorState : public QWidget {
    Q_OBJECT
public:
    ZErrorState(const QString &title, const QString &message, const QString &buttonLabel, std::function<void()> onRetry,
                QWidget *parent = nullptr);

    ZButton *retryButton() const { return _button; }

protected:
    void changeEvent(QEvent *event) override;

private:
    void applyColors();

    QLabel *_icon;
    QLabel *_title;
    QLabel *_message;
    ZButton *_button;
    std::function<void()> _onRetry;
};
