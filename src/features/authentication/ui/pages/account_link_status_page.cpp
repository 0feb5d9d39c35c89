/*
 * Runs a single-use e-mail link action and shows its progress on a status card. With a
 * confirmation in the setup, the page waits for a click; without one, the first show starts the
 * work. Both ways lead through _start to _processToken, which checks the link's token, sends it
 * through the setup's callback and records it as spent on success. The current step drives the
 * display: each change of it is followed by _render.
 */
#include "features/authentication/ui/pages/account_link_status_page.h"

#include "features/authentication/domain/auth_notifier.h"
#include "features/authentication/ui/locale/authentication_strings.h"
#include "features/authentication/ui/pages/link_token.h"
#include "features/authentication/ui/widgets/auth_frame.h"
#include "features/authentication/ui/widgets/auth_status_card.h"
#include "platform/async/fire_and_forget.h"
#include "platform/async/owner_guard.h"
#include "platform/router/router_engine.h"
#include "platform/state/provider_container.h"
#include "ui/locale/locale_state.h"
#include "ui/widgets/button.h"
#include "ui/widgets/navigation_actions.h"
#include "utils/app_error.h"

#include <QTimer>
#include <QVBoxLayout>

// The first step is chosen from _setup, since the parameter has already been moved from.
AccountLinkStatusPage::AccountLinkStatusPage(ZProviderContainer &container, ZRouterEngine &router, Setup setup,
                                             QWidget *parent)
    : QWidget(parent), _container(container), _router(router), _setup(std::move(setup)), _frame(new AuthFrame(this)),
      _card(new AuthStatusCard), _backButton(new ZButton({}, ZButton::Variant::filled)),
      _step(_setup.confirmation ? Step::confirming : Step::sending)
{
    setObjectName(_setup.pageName);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_frame);

    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    _card->setObjectName(_setup.cardName);
    column->addWidget(_card);
    // Only a page with a confirmation gets this button, so later code tests the pointer before
    // using it.
    if (_setup.confirmation) {
        _confirmButton = new ZButton({}, ZButton::Variant::filled);
        _confirmButton->setObjectName(_setup.confirmation->buttonName);
        connect(_confirmButton, &QPushButton::clicked, this, [this] { _start(); });
        column->addWidget(_confirmButton);
    }
    _backButton->setObjectName(_setup.backButtonName);
    connect(_backButton, &QPushButton::clicked, this, [this] { _router.go(QStringLiteral("/login")); });
    column->addWidget(_backButton);

    _frame->setContent(content);
    _frame->setShowBackButton(true);
    // The step is read when the back arrow is used, so the flag is true only once a deletion has
    // succeeded.
    _frame->setOnBack([this] {
        exitAccountAction(_router, _container.read(authNotifierProvider),
                          _setup.deletesAccount && _step == Step::succeeded);
    });
    ZLocaleState::bindTexts(this, [this] { _render(); });
}

void AccountLinkStatusPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Once per page, right after its first frame; later shows, resizes and theme changes send nothing.
    if (_setup.confirmation || _scheduled)
        return;
    _scheduled = true;
    // The zero timer defers the start to the event loop, and with the page as its context it does
    // not fire after the page is destroyed.
    QTimer::singleShot(0, this, [this] { _start(); });
}

void AccountLinkStatusPage::_start()
{
    // metaObject() is virtual, so the label names the concrete page class rather than this shared
    // base.
    fireAndForget(_processToken(), QStringLiteral("%1._processToken").arg(QLatin1String(metaObject()->className())));
}

// Derives everything shown from the step and the setup, so it can be repeated at any time without
// affecting the request.
void AccountLinkStatusPage::_render()
{
    const Texts &texts = _setup.texts;
    _frame->setBadge(::tr(texts.badge));
    _frame->setSubtitle(QString());
    if (_confirmButton) {
        _confirmButton->setText(::tr(_setup.confirmation->action));
        _confirmButton->setVisible(_step == Step::confirming);
    }
    _backButton->setText(::tr(ZAuthenticationStrings::backToSignIn));
    // Hidden while confirmation is pending or a request is running; the frame's back arrow stays
    // available.
    _backButton->setVisible(_step == Step::succeeded || _step == Step::failed);
    switch (_step) {
    case Step::confirming:
        _frame->setTitle(::tr(_setup.confirmation->action));
        _card->setIcon(QStringLiteral("warning"), AuthStatusCard::Tone::primary);
        _card->setText(_setup.confirmation->message());
        break;
    case Step::sending:
        _frame->setTitle(::tr(texts.sending));
        _card->setBusy();
        _card->setText(::tr(texts.sending));
        break;
    case Step::succeeded:
        _frame->setTitle(::tr(texts.succeeded));
        _card->setIcon(QStringLiteral("check_circle"), AuthStatusCard::Tone::positive);
        _card->setText(::tr(texts.succeeded));
        break;
    case Step::failed:
        _frame->setTitle(::tr(texts.failed));
        _card->setIcon(QStringLiteral("error"), AuthStatusCard::Tone::error);
        // A specific message is set for an unusable token or a caught failure; the general text is
        // the fallback.
        _card->setText(_errorMessage.value_or(::tr(texts.failed)));
        break;
    }
}

QCoro::Task<void> AccountLinkStatusPage::_processToken()
{
    // Stops a second click from sending the token twice, and a finished action from running again.
    if (_isProcessing || _step == Step::succeeded)
        co_return;
    // The page may be destroyed during the await below; this guard tells afterwards whether
    // members may still be touched.
    const ZOwnerGuard alive(this);
    ZProviderContainer &container = _container;
    // Read once before the await, so the text sent is also the text marked as used.
    const QString token = zLinkTokenFromLocation(_router);
    const ZUsedLinkTokens::Kind kind = _setup.tokenKind;
    _isProcessing = true;
    _step = Step::sending;
    _errorMessage.reset();
    _render();
    // Held as a local shared pointer, so the registry can be updated after the await even when the
    // page is gone.
    const auto usedTokens = container.read(usedLinkTokensProvider);
    // Trimming serves only the blank test: a token of two spaces fails here, while any other is
    // looked up and sent as it stands. Neither failure reaches the backend.
    if (token.trimmed().isEmpty() || usedTokens->isUsed(kind, token)) {
        _isProcessing = false;
        _step = Step::failed;
        _errorMessage = ::tr(_setup.texts.unusableToken);
        _render();
        co_return;
    }
    const auto notifier = container.readNotifier(authNotifierProvider);
    std::exception_ptr failure;
    try {
        // Called inside the try block, so a failure while creating the task is handled like one
        // raised during the await.
        QCoro::Task<void> work = _setup.send(*notifier, token);
        co_await std::move(work);
        // Comes before the alive check: a token spent while the page was being closed still counts
        // as used. A failed request skips this line, leaving the token unmarked.
        usedTokens->markUsed(kind, token);
    } catch (...) {
        // Kept for later so that success and failure both pass the alive check before changing the
        // page.
        failure = std::current_exception();
    }
    if (!alive)
        co_return;
    _isProcessing = false;
    if (failure) {
        // The state holder has reported it.
        _step = Step::failed;
        _errorMessage = ZAppError::message(failure, ::tr(_setup.texts.failed));
    } else {
        _step = Step::succeeded;
    }
    _render();
}

#include "moc_account_link_status_page.cpp"
