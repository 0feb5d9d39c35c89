/*
 * Configures the shared account link page for the email change: object names, texts, the kind of
 * token and the request that spends it. The base class does the showing and sending. No
 * confirmation is set, so the token goes out without a click, and deletesAccount keeps its default
 * of false.
 */
#include "features/authentication/ui/pages/complete_email_change_page.h"

#include "features/authentication/domain/auth_notifier.h"
#include "features/authentication/ui/pages/link_token.h"

// The language tag is worked out inside the send function, so it reflects the interface language
// when the request starts, not when the page was built.
CompleteEmailChangePage::CompleteEmailChangePage(ZProviderContainer &container, ZRouterEngine &router, QWidget *parent)
    : AccountLinkStatusPage(
        container, router,
        {.pageName = QStringLiteral("completeEmailChangePage"),
         .cardName = QStringLiteral("completeEmailChangeCard"),
         .backButtonName = QStringLiteral("completeEmailChangeBackToSignInButton"),
         .texts = {.badge = ZSettingsStrings::changeEmailAddress,
                   .sending = ZSettingsStrings::changeEmailAddress,
                   .succeeded = ZSettingsStrings::emailChangeSuccess,
                   .failed = ZSettingsStrings::emailChangeFailed,
                   .unusableToken = ZSettingsStrings::emailChangeInvalidToken},
         .tokenKind = ZUsedLinkTokens::Kind::emailChangeConfirm,
         .send = [](AuthNotifier &notifier,
                    const QString &token) { return notifier.completeEmailChange(token, zAccountLinkLanguageTag()); }},
        parent)
{}

#include "moc_complete_email_change_page.cpp"
