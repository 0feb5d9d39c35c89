#pragma once

#include <QFrame>
#include <QString>

#include <optional>

class QLabel;
class ZElidedLabel;

// Who is signed in: a round person avatar, "Signed in as", the display name when there is one (bold, one line),
// then the e-mail address (or "Unknown account" without one) on one line: bold without a display name, secondary
// beneath one. Everything is shown as plain text. Object names: "settingsAccountName", "settingsAccountEmail".
class CurrentAccountCard : public QFrame {
    Q_OBJECT
public:
    explicit CurrentAccountCard(QWidget *parent = nullptr);

    void setAccount(const std::optional<QString> &email, const std::optional<QString> &displayName);

private:
    void _refreshTexts();
    void _refreshAvatar();

    QLabel *_avatar;
    QLabel *_signedInAs;
    ZElidedLabel *_name;
    ZElidedLabel *_email;
    std::optional<QString> _emailValue;
    std::optional<QString> _displayName;
};
