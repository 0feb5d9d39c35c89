#include "features/authentication/ui/pages/complete_email_change_page.h"

#include "features/authentication/domain/auth_notifier.h"
#include "features/authentication/domain/used_link_tokens.h"
#include "features/authentication/ui/locale/authentication_strings.h"
#include "features/authentication/ui/pages/link_token.h"
#include "features/authentication/ui/widgets/auth_frame.h"
#include "features/authentication/ui/widgets/auth_status_card.h"
#include "features/settings/ui/locale/settings_strings.h"
#include "platform/async/fire_and_forget.h"
#include "platform/router/router_engine.h"
#include "platform/state/provider_container.h"
#include "ui/locale/locale_state.h"
#include "ui/widgets/button.h"
#include "ui/widgets/navigation_actions.h"
#include "utils/app_error.h"

#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

CompleteEmailChangePage::CompleteEmailChangePage(ZProviderContainer &container, ZRouterEngine &router, QWidget *parent)
    : QWidget(parent), _container(container), _router(router), _frame(new AuthFrame(this)), _card(new AuthStatusCard),
      _backButton(new ZButton({}, ZButton::Variant::filled))
{
    using enum ZSettingsStrings;
    setObjectName(QStringLiteral("completeEmailChangePage"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_frame);

    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    _card->setObjectName(QStringLiteral("completeEmailChangeCard"));
    column->addWidget(_card);
    _backButton->setObjectName(QStringLiteral("completeEmailChangeBackToSignInButton"));
    connect(_backButton, &QPushButton::clicked, this, [this] { _router.go(QStringLiteral("/login")); });
    column->addWidget(_backButton);

    _frame->setContent(content);
    _frame->setShowBackButton(true);
    _frame->setOnBack([this] { exitAccountAction(_router, _container.read(authNotifierProvider)); });
    ZLocaleState::bindTexts(this, [this] { _render(); });
}

void CompleteEmailChangePage::showEvent(QShowEvent *event)
{
    using enum ZSettingsStrings;
    QWidget::showEvent(event);
    // Once per page, right after its first frame; later shows, resizes and theme changes send nothing.
    if (_scheduled)
        return;
    _scheduled = true;
    QTimer::singleShot(
        0, this, [this] { fireAndForget(_processToken(), QStringLiteral("CompleteEmailChangePage._processToken")); });
}

void CompleteEmailChangePage::_render()
{
    using enum ZSettingsStrings;
    _frame->setBadge(::tr(changeEmailAddress));
    _frame->setSubtitle(QString());
    _backButton->setText(::tr(ZAuthenticationStrings::backToSignIn));
    _backButton->setVisible(!_isProcessing);
    if (_isProcessing) {
        _frame->setTitle(::tr(changeEmailAddress));
        _card->setBusy();
        _card->setText(::tr(changeEmailAddress));
    } else if (_isSuccess) {
        _frame->setTitle(::tr(emailChangeSuccess));
        _card->setIcon(QStringLiteral("check_circle"), AuthStatusCard::Tone::positive);
        _card->setText(::tr(emailChangeSuccess));
    } else {
        _frame->setTitle(::tr(emailChangeFailed));
        _card->setIcon(QStringLiteral("error"), AuthStatusCard::Tone::error);
        _card->setText(_errorMessage.value_or(::tr(emailChangeFailed)));
    }
}

QCoro::Task<void> CompleteEmailChangePage::_processToken()
{
    using enum ZSettingsStrings;
    QPointer<CompleteEmailChangePage> self(this);
    ZProviderContainer &container = _container;
    const QString token = zLinkTokenFromLocation(_router);
    const auto usedTokens = container.read(usedLinkTokensProvider);
    if (token.trimmed().isEmpty() || usedTokens->isUsed(ZUsedLinkTokens::Kind::emailChangeConfirm, token)) {
        _isProcessing = false;
        _isSuccess = false;
        _errorMessage = ::tr(emailChangeInvalidToken);
        _render();
        co_return;
    }
    const auto notifier = container.readNotifier(authNotifierProvider);
    std::exception_ptr failure;
    try {
        QCoro::Task<void> work = notifier->completeEmailChange(token, zAccountLinkLanguageTag());
        co_await std::move(work);
        usedTokens->markUsed(ZUsedLinkTokens::Kind::emailChangeConfirm, token);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    _isProcessing = false;
    _isSuccess = !failure;
    if (failure) {
        // The state holder has reported it.
        _errorMessage = ZAppError::message(failure, ::tr(emailChangeFailed));
    }
    _render();
}

#include "moc_complete_email_change_page.cpp"
