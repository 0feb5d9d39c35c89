/*
 * Takes a new e-mail address and requests its verification with the token from the page's link.
 * The constructor builds a form view and a success view; _submit changes only the state fields
 * (_isSubmitting, _errorMessage, _verificationSent, _sentEmail) and then calls _render, which
 * derives the texts, the visibility and the current view from them. A new visible state therefore
 * belongs in a field that _render reads, since the next _render would overwrite those widgets if
 * they were changed directly.
 */
#include "features/authentication/ui/pages/verify_email_change_page.h"

#include "features/authentication/domain/auth_notifier.h"
#include "features/authentication/domain/used_link_tokens.h"
#include "features/authentication/ui/locale/authentication_strings.h"
#include "features/authentication/ui/pages/link_token.h"
#include "features/authentication/ui/widgets/account_field_rules.h"
#include "features/authentication/ui/widgets/auth_frame.h"
#include "features/authentication/ui/widgets/auth_status_card.h"
#include "features/settings/ui/locale/settings_strings.h"
#include "platform/async/fire_and_forget.h"
#include "platform/async/owner_guard.h"
#include "platform/router/router_engine.h"
#include "platform/state/provider_container.h"
#include "ui/design/style_variant.h"
#include "ui/locale/locale_state.h"
#include "ui/locale/strings/general_strings.h"
#include "ui/widgets/button.h"
#include "ui/widgets/navigation_actions.h"
#include "ui/widgets/state_views.h"
#include "ui/widgets/submit_on_enter.h"
#include "ui/widgets/text_field.h"
#include "utils/app_error.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

VerifyEmailChangePage::VerifyEmailChangePage(ZProviderContainer &container, ZRouterEngine &router, QWidget *parent)
    : QWidget(parent), _container(container), _router(router), _frame(new AuthFrame(this)), _views(new ZStateViews),
      _formView(new QWidget), _emailField(new ZTextField), _errorLabel(new QLabel),
      _submitButton(new ZButton({}, ZButton::Variant::filled)), _submitOnEnter(nullptr), _successView(new QWidget),
      _successCard(new AuthStatusCard), _backButton(new ZButton({}, ZButton::Variant::filled))
{
    setObjectName(QStringLiteral("verifyEmailChangePage"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_frame);

    _views->add(_formView);
    _views->add(_successView);

    _formView->setObjectName(QStringLiteral("emailChangeForm"));
    auto *form = new QVBoxLayout(_formView);
    form->setContentsMargins(0, 0, 0, 0);
    form->setSpacing(14);
    _emailField->setObjectName(QStringLiteral("emailChangeNewEmailField"));
    _emailField->setLeadingIcon(QStringLiteral("mail"));
    _emailField->lineEdit()->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase
                                                 | Qt::ImhNoPredictiveText);
    _emailField->setValidator(zAccountEmailError);
    form->addWidget(_emailField);
    // _submit validates through _form, so the field must be joined to it for its validator to
    // count there.
    _form.add(_emailField);
    _errorLabel->setObjectName(QStringLiteral("emailChangeErrorText"));
    // Messages may come from the backend: never read as markup.
    _errorLabel->setTextFormat(Qt::PlainText);
    _errorLabel->setWordWrap(true);
    ZStyleVariant::setProperty(_errorLabel, ZStyleVariant::textStyleProperty, "bodyMedium");
    ZStyleVariant::setProperty(_errorLabel, ZStyleVariant::toneProperty, "error");
    form->addWidget(_errorLabel);
    _submitButton->setObjectName(QStringLiteral("emailChangeSubmitButton"));
    connect(_submitButton, &QPushButton::clicked, this,
            [this] { fireAndForget(_submit(), QStringLiteral("VerifyEmailChangePage._submit")); });
    form->addWidget(_submitButton);
    // Enter anywhere in the form submits (the field itself leaves the key to the form).
    _submitOnEnter = new ZSubmitOnEnter(
        _formView, [this] { fireAndForget(_submit(), QStringLiteral("VerifyEmailChangePage._submit")); });

    _successView->setObjectName(QStringLiteral("emailChangeSentView"));
    auto *success = new QVBoxLayout(_successView);
    success->setContentsMargins(0, 0, 0, 0);
    success->setSpacing(14);
    _successCard->setObjectName(QStringLiteral("emailChangeSentCard"));
    _successCard->setIcon(QStringLiteral("mark_email_read"), AuthStatusCard::Tone::positive);
    success->addWidget(_successCard);
    _backButton->setObjectName(QStringLiteral("emailChangeBackToSignInButton"));
    connect(_backButton, &QPushButton::clicked, this, [this] { _router.go(QStringLiteral("/login")); });
    success->addWidget(_backButton);

    _frame->setContent(_views);
    _frame->setShowBackButton(true);
    // The authentication state is read at the click, so it reflects that moment rather than the
    // page's construction.
    _frame->setOnBack([this] { exitAccountAction(_router, _container.read(authNotifierProvider)); });
    // Comes last because _render uses _submitOnEnter, which stays null until it is assigned above.
    ZLocaleState::bindTexts(this, [this] { _render(); });
}

void VerifyEmailChangePage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Only the first showing moves the focus; a later one leaves it where the user put it.
    if (!_focused && !_verificationSent) {
        _focused = true;
        _emailField->lineEdit()->setFocus();
    }
}

void VerifyEmailChangePage::_render()
{
    using enum ZSettingsStrings;
    // Before a success _sentEmail is empty and the sentence lacks its address, but it then reaches
    // only the success card, whose view is not the current one.
    const QString sentSentence =
        ::trArgs(emailChangeVerificationSent, {{QStringLiteral("email"), _sentEmail.value_or(QString())}});
    _frame->setTitle(::tr(changeEmailAddress));
    _frame->setBadge(::tr(changeEmailAddress));
    _frame->setSubtitle(_verificationSent ? sentSentence : ::tr(emailChangeEnterNewEmailMessage));
    _views->setCurrent(_verificationSent ? _successView : _formView);
    _submitOnEnter->setEnabled(!_verificationSent);
    _emailField->setLabel(::tr(newEmailAddress));
    _emailField->setHint(::tr(ZGeneralStrings::emailPlaceholder));
    _errorLabel->setText(_errorMessage.value_or(QString()));
    _errorLabel->setVisible(_errorMessage.has_value());
    _submitButton->setText(::tr(ZGeneralStrings::save));
    _submitButton->setBusy(_isSubmitting);
    _successCard->setText(sentSentence);
    _backButton->setText(::tr(ZAuthenticationStrings::backToSignIn));
}

QCoro::Task<void> VerifyEmailChangePage::_submit()
{
    // A click or Enter can arrive while a request is running or after the form has given way to
    // the success view; either would start a second request.
    if (_isSubmitting || _verificationSent || _formView->isHidden())
        co_return;
    if (!_form.validate())
        co_return;
    // The page can be destroyed while the request runs, so the guard is made before the wait and
    // asked before members are touched again.
    const ZOwnerGuard alive(this);
    ZProviderContainer &container = _container;
    const QString token = zLinkTokenFromLocation(_router);
    // Held by the coroutine itself, so the token can be marked even when the page is gone by the
    // time the request succeeds.
    const auto usedTokens = container.read(usedLinkTokensProvider);
    // Trimming serves only the emptiness test; the look-up, the request and the marking all use
    // the token as read.
    if (token.trimmed().isEmpty() || usedTokens->isUsed(ZUsedLinkTokens::Kind::emailChangeRequest, token)) {
        _errorMessage = ::tr(ZSettingsStrings::emailChangeInvalidToken);
        _render();
        co_return;
    }
    const QString newEmail = _emailField->text().trimmed();
    _isSubmitting = true;
    _errorMessage.reset();
    // Shows the busy button and clears an earlier error before the coroutine suspends.
    _render();
    const auto notifier = container.readNotifier(authNotifierProvider);
    std::exception_ptr failure;
    try {
        QCoro::Task<void> work = notifier->requestEmailChangeVerification(token, newEmail, zAccountLinkLanguageTag());
        co_await std::move(work);
        // Reached only when the request did not throw: after a failure the token is not marked
        // here, and the owner can submit again.
        usedTokens->markUsed(ZUsedLinkTokens::Kind::emailChangeRequest, token);
    } catch (...) {
        // Kept instead of handled here, so that both outcomes pass the guard before the page is
        // touched.
        failure = std::current_exception();
    }
    if (!alive)
        co_return;
    _isSubmitting = false;
    if (failure) {
        // The state holder has reported it.
        _errorMessage = ZAppError::message(failure, ::tr(ZSettingsStrings::emailChangeFailed));
    } else {
        _verificationSent = true;
        // Remembers the address that was sent, even if the field was edited during the request.
        _sentEmail = newEmail;
    }
    _render();
}

#include "moc_verify_email_change_page.cpp"
