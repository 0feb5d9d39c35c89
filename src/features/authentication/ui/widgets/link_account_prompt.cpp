/*
 * Carries a link's session from hold() to one of three ends: accepted, declined or dropped. Both
 * answers are coroutines that share _answering, so a second click or a call to decline() does
 * nothing while one is running. They work on copies of the session and the notifier, and after a
 * wait they touch the widget only if the guard says that it still exists. They clear _session at
 * different moments, which decides what a failure or a destruction during the wait leaves behind.
 */
#include "features/authentication/ui/widgets/link_account_prompt.h"

#include "features/authentication/data/authentication_repository.h"
#include "features/authentication/domain/auth_notifier.h"
#include "features/authentication/ui/locale/authentication_strings.h"
#include "features/authentication/ui/widgets/auth_status_card.h"
#include "platform/async/fire_and_forget.h"
#include "platform/async/owner_guard.h"
#include "platform/state/provider_container.h"
#include "providers/data_providers.h"
#include "ui/locale/locale_state.h"
#include "ui/locale/strings/general_strings.h"
#include "ui/widgets/button.h"
#include "ui/widgets/page_action.h"
#include "utils/quenlar_logger.h"

#include <QVBoxLayout>

using enum ZAuthenticationStrings;

LinkAccountPrompt::LinkAccountPrompt(ZProviderContainer &container, QWidget *parent)
    : QWidget(parent), _container(container), _card(new AuthStatusCard), _switchCard(new AuthStatusCard),
      _continueButton(new ZButton({}, ZButton::Variant::filled)),
      _cancelButton(new ZButton({}, ZButton::Variant::outlined))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(14);
    _card->setObjectName(QStringLiteral("linkAccountCard"));
    _card->setIcon(QStringLiteral("person"), AuthStatusCard::Tone::primary);
    layout->addWidget(_card);
    _switchCard->setObjectName(QStringLiteral("linkAccountSwitchCard"));
    _switchCard->setIcon(QStringLiteral("logout"), AuthStatusCard::Tone::error);
    _switchCard->hide();
    layout->addWidget(_switchCard);
    _continueButton->setObjectName(QStringLiteral("linkAccountContinueButton"));
    connect(_continueButton, &QPushButton::clicked, this,
            [this] { fireAndForget(_accept(), QStringLiteral("LinkAccountPrompt._accept")); });
    layout->addWidget(_continueButton);
    _cancelButton->setObjectName(QStringLiteral("linkAccountCancelButton"));
    connect(_cancelButton, &QPushButton::clicked, this, [this] { decline(); });
    layout->addWidget(_cancelButton);
    ZLocaleState::bindTexts(this, [this] { _applyTexts(); });
}

LinkAccountPrompt::~LinkAccountPrompt() { drop(); }

void LinkAccountPrompt::hold(ZAuthSession session, bool recovery)
{
    // A session held before is ended first, since the assignment below would overwrite it; on the
    // first call there is none and drop() only resets an empty optional.
    drop();
    _session = std::move(session);
    _notifier = _container.readNotifier(authNotifierProvider);
    _recovery = recovery;
    _applyTexts();
}

void LinkAccountPrompt::decline() { fireAndForget(_decline(), QStringLiteral("LinkAccountPrompt._decline")); }

void LinkAccountPrompt::drop()
{
    // The request is started without waiting for it, because the destructor calls this too and
    // cannot suspend. hold() has stored the notifier, so the container is not asked again.
    if (_session && _notifier)
        fireAndForget(_notifier->declineLinkSession(*_session), QStringLiteral("LinkAccountPrompt.drop"));
    _session.reset();
}

QCoro::Task<void> LinkAccountPrompt::_accept()
{
    if (!_session || _answering)
        co_return;
    const ZOwnerGuard alive(this);
    const auto notifier = _notifier;
    // The copies live in the coroutine's frame and stay valid when the prompt is destroyed during
    // the wait.
    const ZAuthSession session = *_session;
    _setBusy(true);
    // The state holder reports a failure; the session stays held, so that the owner can try again or cancel.
    auto acting = runPageAction(
        {.page = this, .container = &_container, .fallback = ::tr(linkSignInUnavailableBody)},
        [notifier, session, recovery = _recovery] { return notifier->acceptLinkSession(session, recovery); });
    const bool taken = co_await std::move(acting);
    if (!alive)
        co_return;
    _setBusy(false);
    if (!taken)
        co_return;
    // Cleared only after success: on a failure the return above leaves the session in place for
    // another try.
    _session.reset();
    Q_EMIT accepted();
}

QCoro::Task<void> LinkAccountPrompt::_decline()
{
    if (!_session || _answering)
        co_return;
    const ZOwnerGuard alive(this);
    const auto notifier = _notifier;
    const ZAuthSession session = *_session;
    // Cleared before the wait, so that a prompt destroyed meanwhile does not end the same session
    // again from its destructor. _answering keeps isHolding() true until the work is done.
    _session.reset();
    _setBusy(true);
    QCoro::Task<void> work = notifier->declineLinkSession(session);
    co_await std::move(work);
    if (!alive)
        co_return;
    _setBusy(false);
    Q_EMIT declined();
}

void LinkAccountPrompt::_setBusy(bool busy)
{
    _answering = busy;
    _continueButton->setBusy(busy);
    _cancelButton->setEnabled(!busy);
}

void LinkAccountPrompt::_applyTexts()
{
    // The signed-in account that continuing would sign out, when it is another one. The cards show both
    // addresses as plain text.
    const std::optional<ZAuthUser> current = _container.read(authenticationRepositoryProvider)->getCurrentUser();
    // Accounts are compared by id, not by address. With a signed-in id of 7 and a session id of 9
    // the warning card shows; with equal ids, nobody signed in or no session held it stays hidden.
    const bool replaces = _session && current && current->id != _session->user.id;
    _card->setText(::trArgs(linkAccountBody, {{QStringLiteral("email"), _session ? _session->user.email : QString()}}));
    _switchCard->setVisible(replaces);
    _switchCard->setText(
        ::trArgs(linkAccountSignedInOther, {{QStringLiteral("current"), replaces ? current->email : QString()}}));
    _continueButton->setText(::tr(linkAccountContinue));
    _cancelButton->setText(::tr(ZGeneralStrings::cancel));
}

#include "moc_link_account_prompt.cpp"
