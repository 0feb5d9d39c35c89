/*
 * Builds the route table as a list of nodes: the account pages first, then the page links from
 * e-mails, onboarding, and a shell route that wraps the main sections. Nothing is constructed here
 * but route descriptions; each holds a factory that makes its page when the router asks for it.
 * The factories share the container by reference, so it must outlive the table, and copy the
 * router accessor, which they call only while building a page.
 */
#include "features/app/ui/router/app_routes.h"

#include "features/ai_insights/ui/pages/ai_insights_routes.h"
#include "features/app/ui/pages/shell_page.h"
#include "features/authentication/ui/pages/account_link_routes.h"
#include "features/authentication/ui/pages/email_verification_page.h"
#include "features/authentication/ui/pages/login_page.h"
#include "features/authentication/ui/pages/register_page.h"
#include "features/dashboard/ui/pages/dashboard_page.h"
#include "features/feedback/ui/pages/feedback_routes.h"
#include "features/onboarding/ui/pages/onboarding_route.h"
#include "features/qr_codes/ui/pages/qr_management_page.h"
#include "features/settings/ui/pages/settings_routes.h"
#include "platform/layout/width_watcher.h"
#include "utils/app_urls.h"

#include <QWidget>

namespace {

using RouterAccess = std::function<ZRouterEngine *()>;

RegisterPage::LegalLinks legalLinks()
{
    RegisterPage::LegalLinks links;
    // The locale is an argument of each call, so the address follows the language in use when the
    // link is opened, not the one in use when the page was built.
    links.termsUrl = [](ZAppLocale locale) { return getTermsAndConditionsURL(locale.toQLocale()); };
    links.privacyUrl = [](ZAppLocale locale) { return getPrivacyPolicyURL(locale.toQLocale()); };
    links.launch = [](QUrl url) { return launchExternalURL(std::move(url)); };
    return links;
}

// The account pages, open while signed out.
void addAccountRoutes(std::vector<ZRouteNode> &routes, ZProviderContainer &container, const RouterAccess &router)
{
    // The accessor is called inside the factory and not here, because ZRouter builds this table
    // before its engine pointer is assigned; dereferencing it at this point would read null.
    routes.emplace_back(ZRoute{QStringLiteral("/login"), [&container, router](const ZRouterState &) -> QWidget * {
                                   return new LoginPage(container, *router());
                               }});
    routes.emplace_back(ZRoute{QStringLiteral("/register"), [&container, router](const ZRouterState &) -> QWidget * {
                                   return new RegisterPage(container, *router(), legalLinks());
                               }});
    routes.emplace_back(
        ZRoute{QStringLiteral("/verify-email"), [&container, router](const ZRouterState &state) -> QWidget * {
                   // An absent key and an empty value stay distinct: "/verify-email" alone passes
                   // no address, while a key present with an empty value passes an empty string.
                   const auto email = state.queryParameters.constFind(QStringLiteral("email"));
                   std::optional<QString> address;
                   if (email != state.queryParameters.constEnd())
                       address = *email;
                   return new EmailVerificationPage(container, *router(), address);
               }});
    // The pages that e-mail links open: password recovery, e-mail change and account deletion.
    for (auto &route : accountLinkRoutes(container, router))
        routes.emplace_back(std::move(route));
}

// The tables and their QR cards; the page changes between its wide and narrow layouts in place.
ZRoute qrCodesRoute(ZProviderContainer &container, const RouterAccess &router)
{
    // The path has no leading slash because it is relative to its parent: below "/" it becomes
    // "/qr-codes". The width is read once, from the state the page is built with, to choose its
    // first layout.
    ZRoute route{QStringLiteral("qr-codes"), [&container, router](const ZRouterState &state) -> QWidget * {
                     return new QRManagementPage(container, *router(), ZWidthWatcher::isWideWidth(state.hostWidth));
                 }};
    return route;
}

// The main sections inside the navigation shell, nested below "/" so that Back leads to the section's parent.
ZShellRoute shellRoute(ZProviderContainer &container, const RouterAccess &router)
{
    ZRoute home{QStringLiteral("/"), [&container, router](const ZRouterState &) -> QWidget * {
                    return new DashboardPage(container, *router());
                }};
    home.children.push_back(qrCodesRoute(container, router));
    home.children.push_back(insightsRoute(container, router));
    home.children.push_back(settingsRoute(container, router));
    home.children.push_back(feedbackRoute(container, router));
    // The shell receives the page of the matched child route ready-made and places it inside its
    // navigation, so the section factories need not know about the shell.
    return ZShellRoute{[&container, router](const ZRouterState &, QWidget *child) -> QWidget * {
                           return new ShellPage(container, *router(), child);
                       },
                       {std::move(home)}};
}

} // namespace

std::vector<ZRouteNode> buildAppRoutes(ZProviderContainer &container, std::function<ZRouterEngine *()> router)
{
    std::vector<ZRouteNode> routes;
    addAccountRoutes(routes, container, router);
    // onboardingRoute wants a reference where the accessor gives a pointer. The adapter
    // dereferences only when called, so it too must not run before the engine exists.
    routes.emplace_back(onboardingRoute(container, [router]() -> ZRouterEngine & { return *router(); }));
    routes.emplace_back(shellRoute(container, router));
    return routes;
}
