#include "features/app/ui/pages/quenlar_app.h"

#include "features/app/domain/app_link_notifier.h"
#include "features/app/domain/app_update_providers.h"
#include "features/app/ui/router/router.h"
#include "features/restaurant/ui/widgets/restaurant_switcher.h"
#include "platform/layout/window_placement.h"
#include "platform/router/router_engine.h"
#include "platform/router/router_view.h"
#include "platform/state/provider_container.h"
#include "platform/state/watch.h"
#include "providers/data_providers.h"
#include "ui/design/design.h"
#include "ui/locale/locale_notifier.h"
#include "ui/locale/strings/general_strings.h"
#include "ui/theme/theme_controller.h"
#include "ui/theme/theme_mode_notifier.h"
#include "ui/widgets/branded_app_bar.h"
#include "ui/widgets/keyboard_dismiss_scope.h"
#include "utils/quenlar_logger.h"

#include <QApplication>
#include <QVBoxLayout>

QuenlarApp::QuenlarApp(ZProviderContainer &container, QWidget *parent) : QWidget(parent), _container(container)
{
    _container.read(loggerProvider)->d(QStringLiteral("QuenlarApp.build: start"));
    setObjectName(QStringLiteral("quenlarApp"));
    setWindowTitle(en(ZGeneralStrings::appName));
    ZWindowPlacement::openOnScreen(this, QSize(1280, 800));

    // App links are followed from start on, for as long as the window lives.
    const std::shared_ptr<AppLinkNotifier> links = _container.readNotifier(appLinkProvider);
    // The desktop updater checks its feed from start on, on its own schedule.
    _container.read(desktopAutoUpdaterProvider);
    // The locale holder applies the stored or the system language as soon as it exists.
    _container.read(localeNotifierProvider);
    // The theme follows the theme mode holder (and the operating system while the mode is "system").
    if (auto *app = qobject_cast<QApplication *>(QCoreApplication::instance())) {
        _design = _container.read(designProvider);
        auto *theme = new ZThemeController(*app, *_design, nullptr, this);
        zWatch(this, _container, themeModeNotifierProvider, [theme](ThemeMode mode) { theme->setMode(mode); });
    }

    // Narrow pages' app bars carry the compact restaurant switcher.
    ZProviderContainer *switcherContainer = &_container;
    setRestaurantSwitcherFactory([switcherContainer](QWidget *parent) -> QWidget * {
        return new RestaurantSwitcher(*switcherContainer, true, parent);
    });

    _router = _container.read(routerProvider);
    _view = new ZRouterView(&_router->router());
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new ZKeyboardDismissScope(_view, this));
    // A start with a link starts where the link leads: only the page shown is built, not the home page first.
    _router->start(links->startLocation());
}

QuenlarApp::~QuenlarApp() { setRestaurantSwitcherFactory({}); }

#include "moc_quenlar_app.cpp"
