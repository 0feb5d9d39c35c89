/*
 * Places a status card, a resend button and a back button inside the auth frame and fills in their
 * texts through one function bound to the locale. Each button starts a coroutine that passes a
 * notifier call to runPageAction and goes on only when the result is true: a resend then shows a
 * success toast, a sign-out leads to /login. Neither coroutine changes the page's own fields, so
 * both actions can be repeated.
 */
#include "features/authentication/ui/pages/email_verification_page.h"

#include "features/authentication/domain/auth_notifier.h"
#include "features/authentication/ui/locale/authentication_strings.h"
#include "features/authentication/ui/widgets/auth_frame.h"
#include "features/authentication/ui/widgets/auth_status_card.h"
#include "platform/async/fire_and_forget.h"
#include "platform/router/router_engine.h"
#include "platform/state/provider_container.h"
#include "providers/data_providers.h"
#include "ui/design/icons.h"
#include "ui/locale/locale_state.h"
#include "ui/widgets/button.h"
#include "ui/widgets/message_toast.h"
#include "ui/widgets/page_action.h"
#include "utils/quenlar_logger.h"

#include <QVBoxLayout>

using enum ZAuthenticationStrings;

EmailVerificationPage::EmailVerificationPage(ZProviderContainer &container, ZRouterEngine &router,
                                             std::optional<QString> email, QWidget *parent)
    : QWidget(parent), _container(container), _router(router), _email(std::move(email)), _frame(new AuthFrame(this)),
      _card(new AuthStatusCard), _resendButton(new ZButton({}, ZButton::Variant::filled)),
      _backButton(new ZButton({}, ZButton::Variant::text))
{
    setObjectName(QStringLiteral("emailVerificationPage"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_frame);

    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("emailVerificationContent"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);

    _card->setObjectName(QStringLiteral("emailVerificationCard"));
    _card->setIcon(QStringLiteral("mark_email_unread"), AuthStatusCard::Tone::primary);
    column->addWidget(_card);

    _resendButton->setObjectName(QStringLiteral("emailVerificationResendButton"));
    _resendButton->setIcon(ZIcons::icon(QStringLiteral("refresh"), Qt::white));
    // A clicked handler cannot wait for a coroutine, so the task is handed over together with a
    // name that identifies it.
    connect(_resendButton, &QPushButton::clicked, this,
            [this] { fireAndForget(_resend(), QStringLiteral("EmailVerificationPage._resend")); });
    column->addWidget(_resendButton);

    _backButton->setObjectName(QStringLiteral("emailVerificationBackButton"));
    connect(_backButton, &QPushButton::clicked, this,
            [this] { fireAndForget(_backToSignIn(), QStringLiteral("EmailVerificationPage._backToSignIn")); });
    column->addWidget(_backButton);

    _frame->setContent(content);
    // The buttons are created with empty labels; _applyTexts is the one place that fills them, so
    // a new text belongs there and not in the constructor.
    ZLocaleState::bindTexts(this, [this] { _applyTexts(); });
}

// A missing address and one made of spaces both come out empty, so callers need only one isEmpty
// test.
QString EmailVerificationPage::trimmedEmail() const { return _email.value_or(QString()).trimmed(); }

void EmailVerificationPage::_applyTexts()
{
    _frame->setTitle(::tr(emailVerificationCheckTitle));
    _frame->setSubtitle(::tr(verifyAddressSubtitle));
    _frame->setBadge(::tr(verificationRequiredBadge));
    _frame->setHeroTitle(::tr(oneLastStepHero));
    _frame->setHeroDescription(::tr(confirmEmailHeroDescription));
    const QString address = trimmedEmail();
    // Without an address the sentence that names it would have a gap, so the generic sentence
    // takes its place.
    _card->setText(address.isEmpty() ? ::tr(verificationLinkSentGeneric)
                                     : ::trArgs(verificationLinkSentWithEmail, {{QStringLiteral("email"), address}}));
    _resendButton->setText(::tr(resendVerificationEmailButton));
    _backButton->setText(::tr(backToSignIn));
}

QCoro::Task<void> EmailVerificationPage::_resend()
{
    ZProviderContainer &container = _container;
    const QString address = trimmedEmail();
    const auto toast = ZMessageToast(*container.read(loggerProvider));
    // Nothing can be sent without an address: the owner is told so and the notifier is not called.
    if (address.isEmpty()) {
        toast.showError(this, ::tr(cannotResendEmailToast));
        co_return;
    }
    const auto notifier = container.readNotifier(authNotifierProvider);
    // The state holder reports a failure.
    auto acting = runPageAction({.page = this, .container = &container, .fallback = ::tr(resendVerificationFailed)},
                                [notifier, address] { return notifier->resendSignupConfirmation(address); });
    const bool resent = co_await std::move(acting);
    // The toast needs the page, so it is shown only on a true result.
    if (resent)
        toast.showSuccess(this, ::tr(verificationEmailResent));
}

// Signs out first and leaves the page only when that succeeded; otherwise the owner stays here and
// can press the button again.
QCoro::Task<void> EmailVerificationPage::_backToSignIn()
{
    ZProviderContainer &container = _container;
    const auto notifier = container.readNotifier(authNotifierProvider);
    // The state holder reports a failure.
    auto acting = runPageAction({.page = this, .container = &container, .fallback = ::tr(signOutFailedToast)},
                                [notifier] { return notifier->signOut(); });
    if (co_await std::move(acting))
        _router.go(QStringLiteral("/login"));
}

#include "moc_email_verification_page.cpp"
