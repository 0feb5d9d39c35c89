#include "features/authentication/ui/pages/verify_account_deletion_page.h"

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
#include <QVBoxLayout>

VerifyAccountDeletionPage::VerifyAccountDeletionPage(ZProviderContainer &container, ZRouterEngine &router,
                                                     QWidget *parent)
    : QWidget(parent), _container(container), _router(router), _frame(new AuthFrame(this)), _card(new AuthStatusCard),
      _deleteButton(new ZButton({}, ZButton::Variant::filled)), _backButton(new ZButton({}, ZButton::Variant::filled))
{
    using enum ZSettingsStrings;
    setObjectName(QStringLiteral("verifyAccountDeletionPage"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_frame);

    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    _card->setObjectName(QStringLiteral("accountDeletionCard"));
    column->addWidget(_card);
    _deleteButton->setObjectName(QStringLiteral("accountDeletionConfirmButton"));
    connect(_deleteButton, &QPushButton::clicked, this,
            [this] { fireAndForget(_processToken(), QStringLiteral("VerifyAccountDeletionPage._processToken")); });
    column->addWidget(_deleteButton);
    _backButton->setObjectName(QStringLiteral("accountDeletionBackToSignInButton"));
    connect(_backButton, &QPushButton::clicked, this, [this] { _router.go(QStringLiteral("/login")); });
    column->addWidget(_backButton);

    _frame->setContent(content);
    _frame->setShowBackButton(true);
    _frame->setOnBack([this] { exitAccountAction(_router, _container.read(authNotifierProvider), _isDeleted); });
    ZLocaleState::bindTexts(this, [this] { _render(); });
}

void VerifyAccountDeletionPage::_render()
{
    using enum ZSettingsStrings;
    const bool awaitingConfirmation = !_isProcessing && !_isDeleted && !_errorMessage;
    _frame->setBadge(::tr(deleteAccount));
    _frame->setSubtitle(QString());
    _deleteButton->setText(::tr(deleteAccount));
    _deleteButton->setVisible(awaitingConfirmation);
    _backButton->setText(::tr(ZAuthenticationStrings::backToSignIn));
    _backButton->setVisible(!awaitingConfirmation && !_isProcessing);
    if (_isProcessing) {
        _frame->setTitle(::tr(verifyAccountDeletion));
        _card->setBusy();
        _card->setText(::tr(verifyAccountDeletion));
    } else if (_isDeleted) {
        _frame->setTitle(::tr(deleteAccountSuccess));
        _card->setIcon(QStringLiteral("check_circle"), AuthStatusCard::Tone::positive);
        _card->setText(::tr(deleteAccountSuccess));
    } else if (_errorMessage) {
        _frame->setTitle(::tr(deleteAccountError));
        _card->setIcon(QStringLiteral("error"), AuthStatusCard::Tone::error);
        _card->setText(*_errorMessage);
    } else {
        _frame->setTitle(::tr(deleteAccount));
        _card->setIcon(QStringLiteral("warning"), AuthStatusCard::Tone::primary);
        // The link names the account it deletes, which need not be the signed-in one.
        const QString email = _router.currentState().queryParameters.value(QStringLiteral("email")).trimmed();
        const QString named = email.isEmpty() ? QString()
                                              : ::trArgs(ZAuthenticationStrings::deleteAccountForEmail,
                                                         {{QStringLiteral("email"), email}})
                                                    + QStringLiteral("\n\n");
        _card->setText(named + ::tr(deleteAccountConfirmMessage));
    }
}

QCoro::Task<void> VerifyAccountDeletionPage::_processToken()
{
    using enum ZSettingsStrings;
    if (_isProcessing || _isDeleted)
        co_return;
    QPointer<VerifyAccountDeletionPage> self(this);
    ZProviderContainer &container = _container;
    const QString token = zLinkTokenFromLocation(_router);
    _isProcessing = true;
    _isDeleted = false;
    _errorMessage.reset();
    _render();
    const auto usedTokens = container.read(usedLinkTokensProvider);
    if (token.trimmed().isEmpty() || usedTokens->isUsed(ZUsedLinkTokens::Kind::accountDeletion, token)) {
        _isProcessing = false;
        _errorMessage = ::tr(deleteAccountError);
        _render();
        co_return;
    }
    const auto notifier = container.readNotifier(authNotifierProvider);
    std::exception_ptr failure;
    try {
        QCoro::Task<void> work = notifier->completeAccountDeletion(token);
        co_await std::move(work);
        usedTokens->markUsed(ZUsedLinkTokens::Kind::accountDeletion, token);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    _isProcessing = false;
    if (failure) {
        // The state holder has reported it.
        _errorMessage = ZAppError::message(failure, ::tr(deleteAccountError));
    } else {
        _isDeleted = true;
    }
    _render();
}

#include "moc_verify_account_deletion_page.cpp"
