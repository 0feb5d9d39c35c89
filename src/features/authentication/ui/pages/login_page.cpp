/*
 * Builds the sign-in form and runs one sign-in at a time. Enter in the password field and the
 * button both lead to _submit, which validates, hands the address and password to the notifier and
 * goes to "/" only if the auth state then reads authenticated. The same state, watched from the
 * constructor, drives _loading, which blocks a second submit and disables the links to the other
 * pages. Texts are kept apart from the building of the widgets so that they can be set again for
 * another language.
 */
#include "features/authentication/ui/pages/login_page.h"

#include "features/authentication/domain/auth_notifier.h"
#include "features/authentication/ui/locale/authentication_strings.h"
#include "features/authentication/ui/widgets/account_field_rules.h"
#include "features/authentication/ui/widgets/auth_frame.h"
#include "platform/async/fire_and_forget.h"
#include "platform/router/router_engine.h"
#include "platform/state/provider_container.h"
#include "platform/state/watch.h"
#include "providers/data_providers.h"
#include "ui/locale/locale_state.h"
#include "ui/locale/strings/general_strings.h"
#include "ui/widgets/button.h"
#include "ui/widgets/message_toast.h"
#include "ui/widgets/page_action.h"
#include "ui/widgets/text_field.h"
#include "utils/quenlar_logger.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

using enum ZAuthenticationStrings;

LoginPage::LoginPage(ZProviderContainer &container, ZRouterEngine &router, QWidget *parent)
    : QWidget(parent), _container(container), _router(router), _frame(new AuthFrame(this)), _emailField(new ZTextField),
      _passwordField(new ZTextField), _forgotPasswordButton(new ZButton({}, ZButton::Variant::text)),
      _submitButton(new ZButton({}, ZButton::Variant::filled)), _noAccountLabel(new QLabel),
      _registerButton(new ZButton({}, ZButton::Variant::text))
{
    setObjectName(QStringLiteral("loginPage"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_frame);

    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("loginForm"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);

    _emailField->setObjectName(QStringLiteral("loginEmailField"));
    _emailField->setLeadingIcon(QStringLiteral("mail"));
    _emailField->lineEdit()->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase
                                                 | Qt::ImhNoPredictiveText);
    _emailField->setValidator(zAccountEmailError);
    // Enter in the address field only moves the focus on; the form is submitted from the password
    // field.
    connect(_emailField, &ZTextField::submitted, this, [this] { _passwordField->lineEdit()->setFocus(); });
    column->addWidget(_emailField);

    _passwordField->setObjectName(QStringLiteral("loginPasswordField"));
    _passwordField->setLeadingIcon(QStringLiteral("lock"));
    _passwordField->setPassword(true);
    // Only emptiness is checked here; the password is sent as typed.
    _passwordField->setValidator(
        [](const QString &value) { return value.isEmpty() ? ::tr(enterYourPassword) : QString(); });
    connect(_passwordField, &ZTextField::submitted, this, [this] {
        // Enter does not pass through the submit button, so the button's busy state alone would
        // not stop a second sign-in; _loading is tested here as well.
        if (!_loading)
            fireAndForget(_submit(), QStringLiteral("LoginPage._submit"));
    });
    column->addWidget(_passwordField);
    // _submit validates through _form, so a field left out of it would be sent unchecked.
    _form.add(_emailField);
    _form.add(_passwordField);

    _forgotPasswordButton->setObjectName(QStringLiteral("loginForgotPasswordButton"));
    connect(_forgotPasswordButton, &QPushButton::clicked, this,
            [this] { _router.push(QStringLiteral("/password-reset")); });
    column->addWidget(_forgotPasswordButton, 0, Qt::AlignRight);

    _submitButton->setObjectName(QStringLiteral("loginSubmitButton"));
    connect(_submitButton, &QPushButton::clicked, this, [this] {
        if (!_loading)
            fireAndForget(_submit(), QStringLiteral("LoginPage._submit"));
    });
    column->addWidget(_submitButton);

    auto *registerRow = new QHBoxLayout;
    registerRow->setSpacing(0);
    registerRow->addStretch(1);
    _noAccountLabel->setObjectName(QStringLiteral("loginNoAccountLabel"));
    // QLabel guesses the format by default; plain text makes it show the string literally.
    _noAccountLabel->setTextFormat(Qt::PlainText);
    registerRow->addWidget(_noAccountLabel);
    _registerButton->setObjectName(QStringLiteral("loginRegisterButton"));
    connect(_registerButton, &QPushButton::clicked, this, [this] { _router.push(QStringLiteral("/register")); });
    registerRow->addWidget(_registerButton);
    registerRow->addStretch(1);
    column->addLayout(registerRow);

    _frame->setContent(content);
    ZLocaleState::bindTexts(this, [this] { _applyTexts(); });
    // The busy state follows the notifier's state and not the call in _submit, so _submit needs no
    // code to set or clear it, whichever way the sign-in ends.
    zWatch(this, _container, authNotifierProvider,
           [this](const ZAuthState &state) { _setLoading(state == ZAuthState::loading); });

    // Sent here because the backend ended the session: say so once the page is on screen.
    if (_container.readNotifier(authNotifierProvider)->takeSessionEndedNotice()) {
        // A zero timer fires only after control is back in the event loop, when the constructor
        // has finished. With the page as its context, it does not fire once the page is destroyed.
        QTimer::singleShot(0, this, [this] {
            ZMessageToast(*_container.read(loggerProvider)).showInfo(this, ::tr(sessionEndedNotice));
        });
    }
}

void LoginPage::_applyTexts()
{
    _frame->setTitle(::tr(welcomeBack));
    _frame->setSubtitle(::tr(signInSubtitle));
    _frame->setBadge(::tr(ownerDashboardBadge));
    _emailField->setLabel(::tr(email));
    _emailField->setHint(::tr(ZGeneralStrings::emailPlaceholder));
    _passwordField->setLabel(::tr(password));
    _forgotPasswordButton->setText(::tr(forgotPassword));
    _submitButton->setText(::tr(login));
    // The space separates the question from the register button, since the row itself has no
    // spacing.
    _noAccountLabel->setText(::tr(dontHaveAccount) + u' ');
    _registerButton->setText(::tr(register_));
}

void LoginPage::_setLoading(bool loading)
{
    _loading = loading;
    _submitButton->setBusy(loading);
    _forgotPasswordButton->setEnabled(!loading);
    _registerButton->setEnabled(!loading);
}

// Sends nothing while a field is invalid. Callers test _loading first; this method does not.
QCoro::Task<void> LoginPage::_submit()
{
    if (!_form.validate())
        co_return;
    ZProviderContainer &container = _container;
    const auto notifier = container.readNotifier(authNotifierProvider);
    // The state holder logs and reports a failure.
    auto acting = runPageAction({.page = this, .container = &container, .fallback = ::tr(loginFailedToast)},
                                [notifier, email = _emailField->text().trimmed(), password = _passwordField->text()] {
                                    // Address and password were copied into the lambda when it was
                                    // made, so later typing in the fields does not change what is
                                    // sent. Only the address is trimmed, because spaces can be
                                    // part of a password.
                                    return notifier->signIn(email, password);
                                });
    if (!co_await std::move(acting))
        co_return;
    if (container.read(authNotifierProvider) != ZAuthState::authenticated) {
        // The answer brought no usable session (one already expired on arrival, say): the owner is still signed
        // out, and is told so instead of seeing nothing happen.
        ZMessageToast(*container.read(loggerProvider)).showError(this, ::tr(loginFailedToast));
        // The page stays open with its fields as they were, so the owner can try again.
        co_return;
    }
    _router.go(QStringLiteral("/"));
}

#include "moc_login_page.cpp"
