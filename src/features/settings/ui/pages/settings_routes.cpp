/*
 * Builds the settings branch of the route tree, where each route pairs a path with a builder that
 * creates its page. The builders keep a reference to the container and a copy of the router
 * accessor, and ask the accessor for the router only when a page is built. The tree can therefore
 * be put together before the router exists.
 */
#include "features/settings/ui/pages/settings_routes.h"

#include "features/settings/ui/pages/settings_app_info_page.h"
#include "features/settings/ui/pages/settings_details_page.h"
#include "features/settings/ui/pages/settings_help_page.h"
#include "features/settings/ui/pages/settings_page.h"

#include <QWidget>

namespace {

using RouterAccess = std::function<ZRouterEngine *()>;

ZRoute detailsRoute(const char *path, SettingsDetailsPage::Section section, ZProviderContainer &container,
                    const RouterAccess &router)
{
    // The container is captured by reference and must outlive the route. The accessor is copied,
    // and its result is dereferenced unchecked, so it must not return null once pages are built.
    return ZRoute{QString::fromLatin1(path), [&container, router, section](const ZRouterState &) -> QWidget * {
                      return new SettingsDetailsPage(container, *router(), section);
                  }};
}

} // namespace

ZRoute settingsRoute(ZProviderContainer &container, std::function<ZRouterEngine *()> router)
{
    ZRoute appInfo{QStringLiteral("app-info"), [&container, router](const ZRouterState &) -> QWidget * {
                       return new SettingsAppInfoPage(container, *router());
                   }};
    // The innermost route comes first, because each parent takes its children at construction.
    ZRoute help{QStringLiteral("help"),
                [router](const ZRouterState &) -> QWidget * { return new SettingsHelpPage(*router()); },
                {std::move(appInfo)}};
    using Section = SettingsDetailsPage::Section;
    return ZRoute{QStringLiteral("settings"),
                  [router](const ZRouterState &) -> QWidget * { return new SettingsPage(*router()); },
                  {detailsRoute("restaurants", Section::restaurants, container, router),
                   detailsRoute("notifications", Section::notifications, container, router),
                   detailsRoute("preferences", Section::preferences, container, router),
                   detailsRoute("account", Section::account, container, router), std::move(help)}};
}
