#pragma once

#include "ui/widgets/form.h"

#include <QWidget>

#include <QCoroTask>

class AuthFrame;
class QLabel;
class ZButton;
class ZProviderContainer;
class ZRouterEngine;
class ZTextField;

// The sign-in page at /login: e-mail address and password, signed in through AuthNotifier, with the ways to
// registration and to the password reset request. A successful sign-in goes to "/" (replacing the location), where
// the redirect picks the dashboard or the onboarding wizard. While the sign-in runs every action is disabled.
class LoginPage : public QWidget {
    Q_OBJECT
public:
    LoginPage(ZProviderContainer &container, ZRouterEngine &router, QWidget *parent = nullptr);

    AuthFrame *frame() const { return _frame; }

private:
    QCoro::Task<void> _submit();
    void _applyTexts();
    void _setLoading(bool loading);

    ZProviderContainer &_container;
    ZRouterEngine &_router;
    AuthFrame *_frame;
    ZTextField *_emailField;
    ZTextField *_passwordField;
    ZButton *_forgotPasswordButton;
    ZButton *_submitButton;
    QLabel *_noAccountLabel;
    ZButton *_registerButton;
    ZForm _form;
    bool _loading = false;
};
