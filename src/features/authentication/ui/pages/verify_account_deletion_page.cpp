/*
 * Fills in the shared link-status page for an account deletion: its texts, object names, token
 * kind and the callback that hands the token to AuthNotifier. The base class receives all of this
 * as one set of options, so the only logic here is the building of the warning. That text is
 * computed from the router's current location when the message callback is called, not when the
 * page is built.
 */
#include "features/authentication/ui/pages/verify_account_deletion_page.h"

#include "features/authentication/domain/auth_notifier.h"
#include "features/authentication/ui/locale/authentication_strings.h"
#include "platform/router/router_engine.h"

namespace {

// The warning before the deletion. The link names the account it deletes, which need not be the signed-in one.
QString confirmationMessage(const ZRouterEngine &router)
{
    const QString email = router.currentState().queryParameters.value(QStringLiteral("email")).trimmed();
    // With an address the result is the sentence naming the account, a blank line, then the
    // general warning; a missing or blank address leaves only the warning.
    const QString named =
        email.isEmpty() ? QString()
                        : ::trArgs(ZAuthenticationStrings::deleteAccountForEmail, {{QStringLiteral("email"), email}})
                              + QStringLiteral("\n\n");
    return named + ::tr(ZSettingsStrings::deleteAccountConfirmMessage);
}

} // namespace

// The message callback keeps a reference to the router, which must therefore outlive the page. A
// failed request and an unusable token are given the same text.
VerifyAccountDeletionPage::VerifyAccountDeletionPage(ZProviderContainer &container, ZRouterEngine &router,
                                                     QWidget *parent)
    : AccountLinkStatusPage(
        container, router,
        {.pageName = QStringLiteral("verifyAccountDeletionPage"),
         .cardName = QStringLiteral("accountDeletionCard"),
         .backButtonName = QStringLiteral("accountDeletionBackToSignInButton"),
         .texts = {.badge = ZSettingsStrings::deleteAccount,
                   .sending = ZSettingsStrings::verifyAccountDeletion,
                   .succeeded = ZSettingsStrings::deleteAccountSuccess,
                   .failed = ZSettingsStrings::deleteAccountError,
                   .unusableToken = ZSettingsStrings::deleteAccountError},
         .tokenKind = ZUsedLinkTokens::Kind::accountDeletion,
         .send = [](AuthNotifier &notifier, const QString &token) { return notifier.completeAccountDeletion(token); },
         .confirmation =
             AccountLinkStatusPage::Confirmation{.buttonName = QStringLiteral("accountDeletionConfirmButton"),
                                                 .action = ZSettingsStrings::deleteAccount,
                                                 .message = [&router] { return confirmationMessage(router); }},
         .deletesAccount = true},
        parent)
{}

#include "moc_verify_account_deletion_page.cpp"
