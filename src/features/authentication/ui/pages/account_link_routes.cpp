/*
 * Assembles the table of account pages that e-mail links lead to. Each entry pairs a path with a
 * builder, and one shared wrapper gives that builder the container and the router. No page is
 * constructed while the table is put together; a new one is made at each run of a builder.
 */
#include "features/authentication/ui/pages/account_link_routes.h"

#include "features/authentication/ui/pages/complete_email_change_page.h"
#include "features/authentication/ui/pages/link_sign_in_page.h"
#include "features/authentication/ui/pages/password_reset_page.h"
#include "features/authentication/ui/pages/verify_account_deletion_page.h"
#include "features/authentication/ui/pages/verify_email_change_page.h"

std::vector<ZRoute> accountLinkRoutes(ZProviderContainer &container, std::function<ZRouterEngine *()> router)
{
    // The returned builders keep this pointer, so the container must outlive the routes.
    ZProviderContainer *c = &container;
    // Adapts a page factory to the builder signature and drops the router state, which no factory
    // here needs. router() is called in the inner lambda, so the engine may come into being after
    // this table, but it must be non-null once a page is built because the result is dereferenced.
    const auto build = [c, router](auto make) {
        return [c, router, make](const ZRouterState &) -> QWidget * { return make(*c, *router()); };
    };
    std::vector<ZRoute> routes;
    routes.push_back(ZRoute{QStringLiteral("/password-reset"), build([](ZProviderContainer &pc, ZRouterEngine &r) {
                                return new PasswordResetPage(pc, r, PasswordResetMode::request);
                            })});
    // A route of its own, not a child of the request form: opened from the recovery e-mail it is the only page,
    // so its back arrow leaves the recovery instead of returning to a form the owner never saw.
    routes.push_back(
        ZRoute{QStringLiteral("/password-reset/update"), build([](ZProviderContainer &pc, ZRouterEngine &r) {
                   return new PasswordResetPage(pc, r, PasswordResetMode::update);
               })});
    routes.push_back(ZRoute{QStringLiteral("/email-change"), build([](ZProviderContainer &pc, ZRouterEngine &r) {
                                return new VerifyEmailChangePage(pc, r);
                            })});
    routes.push_back(
        ZRoute{QStringLiteral("/complete-email-change"),
               build([](ZProviderContainer &pc, ZRouterEngine &r) { return new CompleteEmailChangePage(pc, r); })});
    routes.push_back(
        ZRoute{QStringLiteral("/verify-delete-account"),
               build([](ZProviderContainer &pc, ZRouterEngine &r) { return new VerifyAccountDeletionPage(pc, r); })});
    routes.push_back(ZRoute{QStringLiteral("/link-sign-in"),
                            build([](ZProviderContainer &pc, ZRouterEngine &r) { return new LinkSignInPage(pc, r); })});
    return routes;
}
