/*
 * Builds the settings hub: a headline, an intro and two groups of tiles that lead to the detail
 * pages. The tiles are made in the initializer list by hubTile, which also wires their navigation,
 * so the constructor body has only to arrange them. The scaffold's wide state decides whether the
 * headline in the body is visible, while _applyTexts fills all texts whether or not they can be
 * seen.
 */
#include "features/settings/ui/pages/settings_page.h"

#include "features/restaurant/ui/locale/restaurant_strings.h"
#include "features/settings/ui/locale/settings_strings.h"
#include "features/settings/ui/widgets/settings_group.h"
#include "features/settings/ui/widgets/settings_list_tile.h"
#include "features/settings/ui/widgets/settings_scaffold.h"
#include "platform/router/router_engine.h"
#include "ui/design/style_variant.h"
#include "ui/locale/locale_state.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

using enum ZSettingsStrings;

namespace {

// Makes a tile that goes to the given location when clicked. The location is kept as a bare
// pointer and read at the click, so it must be a string literal or live as long as the tile.
SettingsListTile *hubTile(const char *name, const char *icon, ZRouterEngine &router, const char *location)
{
    auto *tile = new SettingsListTile(QString::fromLatin1(icon));
    tile->setObjectName(QString::fromLatin1(name));
    // The tile is also the context of the connection, which therefore ends with it. The guarded
    // pointer turns a click after the router's end into nothing.
    QObject::connect(tile, &QPushButton::clicked, tile, [router = QPointer<ZRouterEngine>(&router), location] {
        if (router)
            router->go(QString::fromLatin1(location));
    });
    return tile;
}

} // namespace

SettingsPage::SettingsPage(ZRouterEngine &router, QWidget *parent)
    : QWidget(parent), _scaffold(new SettingsScaffold(router, false, this)), _headline(new QLabel), _intro(new QLabel),
      _workspace(new SettingsGroup), _app(new SettingsGroup),
      _restaurants(hubTile("settingsTileRestaurants", "storefront", router, "/settings/restaurants")),
      _notifications(hubTile("settingsTileNotifications", "notifications_active", router, "/settings/notifications")),
      _preferences(hubTile("settingsTilePreferences", "tune", router, "/settings/preferences")),
      _account(hubTile("settingsTileAccount", "person", router, "/settings/account")),
      _help(hubTile("settingsTileHelp", "help_outline", router, "/settings/help"))
{
    setObjectName(QStringLiteral("settingsPage"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_scaffold);

    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    _headline->setObjectName(QStringLiteral("settingsHubTitle"));
    _headline->setTextFormat(Qt::PlainText);
    ZStyleVariant::setProperty(_headline, ZStyleVariant::textStyleProperty, "headlineMedium");
    column->addWidget(_headline);
    // A widget of its own so that it can vanish with the headline; spacing in the layout would
    // stay behind as 6 empty pixels.
    auto *headlineGap = new QWidget;
    headlineGap->setFixedHeight(6);
    column->addWidget(headlineGap);
    _intro->setObjectName(QStringLiteral("settingsHubIntro"));
    _intro->setTextFormat(Qt::PlainText);
    _intro->setWordWrap(true);
    ZStyleVariant::setProperty(_intro, ZStyleVariant::textStyleProperty, "bodyMedium");
    ZStyleVariant::setProperty(_intro, ZStyleVariant::toneProperty, "secondary");
    column->addWidget(_intro);
    column->addSpacing(20);
    _workspace->setObjectName(QStringLiteral("settingsGroupWorkspace"));
    // The order of the addChild calls is the order of the tiles within the group.
    _workspace->addChild(_restaurants);
    _workspace->addChild(_notifications);
    column->addWidget(_workspace);
    column->addSpacing(16);
    _app->setObjectName(QStringLiteral("settingsGroupApp"));
    _app->addChild(_preferences);
    _app->addChild(_account);
    _app->addChild(_help);
    column->addWidget(_app);
    _scaffold->setBody(body);

    // Switches the headline and its gap together. Used both for later changes and for the first
    // state.
    const auto showHeadline = [this, headlineGap](bool wide) {
        _headline->setVisible(wide);
        headlineGap->setVisible(wide);
    };
    connect(_scaffold, &SettingsScaffold::wideChanged, this, showHeadline);
    // Connecting runs nothing by itself, so the present width is applied once by hand; otherwise
    // the headline would keep its default visibility until the next change.
    showHeadline(_scaffold->isWide());
    ZLocaleState::bindTexts(this, [this] { _applyTexts(); });
}

// The same title goes to the scaffold and to the headline, so showing or hiding the headline needs
// no new text. The restaurant tile takes its words from the restaurant strings, the others from
// the settings strings.
void SettingsPage::_applyTexts()
{
    _scaffold->setTitle(::tr(settingsTitle));
    _headline->setText(::tr(settingsTitle));
    _intro->setText(::tr(settingsIntro));
    _workspace->setTitle(::tr(settingsGroupWorkspace));
    _app->setTitle(::tr(settingsGroupApp));
    _restaurants->setTexts(::tr(ZRestaurantStrings::restaurantsSectionTitle),
                           ::tr(ZRestaurantStrings::restaurantsSectionSubtitle));
    _notifications->setTexts(::tr(notifications), ::tr(notificationsHubSubtitle));
    _preferences->setTexts(::tr(preferencesTitle), ::tr(preferencesHubSubtitle));
    _account->setTexts(::tr(account), ::tr(accountHubSubtitle));
    _help->setTexts(::tr(helpLegalTitle), ::tr(helpLegalSubtitle));
}

#include "moc_settings_page.cpp"
