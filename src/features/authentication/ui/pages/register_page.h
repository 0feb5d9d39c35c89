#pragma once

#include "ui/locale/app_locale.h"
#include "ui/widgets/form.h"

#include <QUrl>
#include <QWidget>

#include <QCoroTask>

#include <functional>

class AuthFrame;
class QCheckBox;
class QLabel;
class ZButton;
class ZProviderContainer;
class ZRouterEngine;
class ZTextField;

// The registration page at /register: name, e-mail address, password with confirmation, the newsletter choice and
// the acceptance of the terms and the privacy policy, whose links open in the external browser. Signs up through
// AuthNotifier with the interface's language. With a session it goes to "/"; when the address must be confirmed
// first it goes to /verify-email?email=<address>.
class RegisterPage : public QWidget {
    Q_OBJECT
public:
    // Where the legal pages live for a locale, and how an address is opened in the external browser. A part left
    // empty uses the link table (getTermsAndConditionsURL, getPrivacyPolicyURL) and launchExternalURL.
    struct LegalLinks {
        std::function<QCoro::Task<QUrl>(ZAppLocale)> termsUrl;
        std::function<QCoro::Task<QUrl>(ZAppLocale)> privacyUrl;
        std::function<QCoro::Task<bool>(QUrl)> launch;
    };

    RegisterPage(ZProviderContainer &container, ZRouterEngine &router, LegalLinks legalLinks = {},
                 QWidget *parent = nullptr);

    AuthFrame *frame() const { return _frame; }

private:
    QCoro::Task<void> _submit();
    // `key`: the link table's key, whose built-in page stands in for an address that is not a web page.
    QCoro::Task<void> _openLegalLink(QString key, std::function<QCoro::Task<QUrl>(ZAppLocale)> address);
    void _onLegalLinkActivated(const QString &link);
    void _applyTexts();
    // The acceptance sentence in the current locale and theme.
    void _applyLegalText();
    void _setLoading(bool loading);

    ZProviderContainer &_container;
    ZRouterEngine &_router;
    LegalLinks _legalLinks;
    AuthFrame *_frame;
    ZTextField *_nameField;
    ZTextField *_emailField;
    ZTextField *_passwordField;
    ZTextField *_confirmPasswordField;
    QCheckBox *_newsletterCheckBox;
    QCheckBox *_termsCheckBox;
    QLabel *_legalText;
    ZButton *_submitButton;
    QLabel *_haveAccountLabel;
    ZButton *_loginButton;
    ZForm _form;
    bool _loading = false;
};
