#pragma once

#include <nlohmann/json.hpp>

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

class CurrentAccountCard;
class QLabel;
class SettingsSectionCard;
class ZButton;
class ZProviderContainer;
class ZRouterEngine;

// The signed-in account: the account card, and the account actions: the web portal, the e-mail change and the
// password change (both only with an e-mail address, each after a confirmation), signing out (then the sign-in
// page) and the account deletion request (after a confirmation; the account is deleted from the link of the
// e-mail, and the user stays signed in meanwhile). Notices and navigation follow only while the section is shown.
// Object names: "settingsOpenWebPortalButton", "settingsChangeEmailButton", "settingsChangePasswordButton",
// "settingsLogoutButton", "settingsDeleteAccountButton".
class AccountSection : public QWidget {
    Q_OBJECT
public:
    AccountSection(ZProviderContainer &container, ZRouterEngine &router, QWidget *parent = nullptr);

    // The metadata entry "name" when it is a text that is not blank, trimmed.
    static std::optional<QString> accountDisplayName(const nlohmann::json &metadata);

private:
    void _applyColors();
    void _applyTexts();
    void _refreshAccount();
    QCoro::Task<void> _requestEmailChange();
    QCoro::Task<void> _requestPasswordChange();
    QCoro::Task<void> _logout();
    QCoro::Task<void> _requestAccountDeletion();

    ZProviderContainer &_container;
    QPointer<ZRouterEngine> _router;
    CurrentAccountCard *_accountCard;
    SettingsSectionCard *_actionsCard;
    QLabel *_portalText;
    ZButton *_portalButton;
    ZButton *_changeEmailButton;
    ZButton *_changePasswordButton;
    ZButton *_logoutButton;
    QLabel *_deleteText;
    ZButton *_deleteButton;
    QString _email;
};
