/*
 * Redeems the code carried inside the `next` route after the page is first shown, then lets the
 * owner decide about the session it yields. _check does the request and sets _step, and _render
 * turns _step into the visible view and its heading. A redeemed session passes from _check to the
 * prompt, whose signals lead on to `next` or back out; if the page is gone by then, the session is
 * declined instead.
 */
#include "features/authentication/ui/pages/link_sign_in_page.h"

#include "features/authentication/domain/auth_notifier.h"
#include "features/authentication/ui/locale/authentication_strings.h"
#include "features/authentication/ui/widgets/auth_frame.h"
#include "features/authentication/ui/widgets/auth_status_card.h"
#include "features/authentication/ui/widgets/link_account_prompt.h"
#include "platform/async/fire_and_forget.h"
#include "platform/async/owner_guard.h"
#include "platform/router/route_matcher.h"
#include "platform/router/router_engine.h"
#include "platform/state/provider_container.h"
#include "ui/locale/locale_state.h"
#include "ui/widgets/navigation_actions.h"
#include "ui/widgets/state_views.h"

#include <QTimer>
#include <QVBoxLayout>

#include <optional>

using enum ZAuthenticationStrings;

LinkSignInPage::LinkSignInPage(ZProviderContainer &container, ZRouterEngine &router, QWidget *parent)
    : QWidget(parent), _container(container), _router(router), _frame(new AuthFrame(this)), _views(new ZStateViews),
      _card(new AuthStatusCard), _prompt(new LinkAccountPrompt(container))
{
    setObjectName(QStringLiteral("linkSignInPage"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_frame);

    _card->setObjectName(QStringLiteral("linkSignInCard"));
    _views->add(_card);
    _prompt->setObjectName(QStringLiteral("linkSignInAccountPrompt"));
    connect(_prompt, &LinkAccountPrompt::accepted, this, [this] { _router.go(_next()); });
    connect(_prompt, &LinkAccountPrompt::declined, this,
            [this] { exitAccountAction(_router, _container.read(authNotifierProvider)); });
    _views->add(_prompt);

    _frame->setContent(_views);
    _frame->setShowBackButton(true);
    _frame->setOnBack([this] { _leave(); });
    ZLocaleState::bindTexts(this, [this] { _render(); });
}

// Both the target after "Continue" and the source of the code. "/profile?code=42" is kept as it
// is, while "profile", "//host/x" and a missing value all become "/", which carries no code and so
// ends in the unavailable step.
QString LinkSignInPage::_next() const
{
    const QString next = _router.currentState().queryParameters.value(QStringLiteral("next"));
    // Only a route inside the application.
    return next.startsWith(QLatin1Char('/')) && !next.startsWith(QLatin1String("//")) ? next : QStringLiteral("/");
}

void LinkSignInPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Once per page, right after its first frame; later shows, resizes and theme changes send nothing.
    if (_scheduled)
        return;
    _scheduled = true;
    QTimer::singleShot(0, this, [this] { fireAndForget(_check(), QStringLiteral("LinkSignInPage._check")); });
}

void LinkSignInPage::_render()
{
    _frame->setBadge(std::nullopt);
    // The cast gives both branches of the conditional one pointer type.
    _views->setCurrent(_step == Step::account ? static_cast<QWidget *>(_prompt) : _card);
    switch (_step) {
    case Step::checking:
    case Step::account:
        _frame->setTitle(::tr(linkAccountTitle));
        _frame->setSubtitle(::tr(linkAccountSubtitle));
        // The account step shares this branch for its heading only; the card is hidden behind the
        // prompt then.
        _card->setBusy();
        _card->setText(QString());
        break;
    case Step::unavailable:
        _frame->setTitle(::tr(linkSignInUnavailableTitle));
        _frame->setSubtitle(QString());
        _card->setIcon(QStringLiteral("error"), AuthStatusCard::Tone::error);
        _card->setText(::tr(linkSignInUnavailableBody));
        break;
    }
}

QCoro::Task<void> LinkSignInPage::_check()
{
    const ZOwnerGuard alive(this);
    // The code belongs to the nested route, not to this page's own query, so `next` is parsed as a
    // location of its own.
    const QString code = ZRouteMatcher::parse(_next()).query.value(QStringLiteral("code")).trimmed();
    const auto notifier = _container.readNotifier(authNotifierProvider);
    std::optional<ZAuthSession> held;
    if (!code.isEmpty()) {
        try {
            QCoro::Task<ZAuthSession> check = notifier->checkSignInLinkCode(code);
            held = co_await std::move(check);
        } catch (...) {
            // The state holder has reported it; the page explains it.
        }
    }
    // The page may be destroyed during the wait, so no member is touched before this test. The
    // notifier is a local for the same reason: it can still end the session that nobody will
    // accept.
    if (!alive) {
        if (held)
            fireAndForget(notifier->declineLinkSession(*held), QStringLiteral("LinkSignInPage.declineLinkSession"));
        co_return;
    }
    if (held)
        _prompt->hold(std::move(*held), false);
    // Moving the session out leaves the optional engaged, so `held` still tells success from
    // failure here.
    _step = held ? Step::account : Step::unavailable;
    _render();
}

// A held session has to be declined through the prompt; with none held there is nothing to end and
// the page is simply left.
void LinkSignInPage::_leave()
{
    if (_prompt->isHolding())
        _prompt->decline();
    else
        exitAccountAction(_router, _container.read(authNotifierProvider));
}

#include "moc_link_sign_in_page.cpp"
