/*
 * Builds the help page from one constant table, kTiles, whose row index ties everything together:
 * the constructor makes tile n from row n, _applyTexts sets its title by the same n, and a click
 * hands n to _openLink. Rows with an address function open a web page through a coroutine; the row
 * without one goes to a route inside the program.
 */
#include "features/settings/ui/pages/settings_help_page.h"

#include "features/settings/ui/locale/settings_strings.h"
#include "features/settings/ui/widgets/settings_group.h"
#include "features/settings/ui/widgets/settings_list_tile.h"
#include "features/settings/ui/widgets/settings_scaffold.h"
#include "platform/async/fire_and_forget.h"
#include "platform/async/owner_guard.h"
#include "platform/router/router_engine.h"
#include "ui/locale/locale_state.h"
#include "utils/app_urls.h"
#include "utils/url_launcher.h"

#include <QPointer>
#include <QVBoxLayout>

#include <array>

using enum ZSettingsStrings;

namespace {

// linkKey and address belong together: both are set or both are null. The constructor tests
// address alone, and _openLink then uses linkKey without a test of its own.
struct HelpTile {
    const char *objectName;
    const char *icon;
    ZSettingsStrings title;
    // The link table's key; none for the app information page.
    const char *linkKey;
    QCoro::Task<QUrl> (*address)(QLocale locale);
};

// The row order is the order on screen. A seventh row needs the array size raised to 7, or the
// table does not compile; a size larger than the rows would leave a row of null pointers at the
// end.
const std::array<HelpTile, 6> kTiles{{
    {"settingsHelpPrivacy", "privacy_tip", privacyPolicy, "privacy", &getPrivacyPolicyURL},
    {"settingsHelpTerms", "description", termsAndConditions, "terms", &getTermsAndConditionsURL},
    {"settingsHelpImprint", "contact_page", imprint, "impressum", &getImpressumURL},
    {"settingsHelpFaq", "quiz", faq, "faq", &getFaqURL},
    {"settingsHelpContact", "support_agent", contact, "contact", &getContactURL},
    {"settingsHelpAppInfo", "info", appInfo, nullptr, nullptr},
}};

} // namespace

SettingsHelpPage::SettingsHelpPage(ZRouterEngine &router, QWidget *parent)
    : QWidget(parent), _scaffold(new SettingsScaffold(router, true, this))
{
    setObjectName(QStringLiteral("settingsHelpPage"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_scaffold);
    auto *group = new SettingsGroup;
    for (int index = 0; index < int(kTiles.size()); ++index) {
        const HelpTile &entry = kTiles[std::size_t(index)];
        auto *tile = new SettingsListTile(QString::fromLatin1(entry.icon));
        tile->setObjectName(QString::fromLatin1(entry.objectName));
        if (entry.address) {
            connect(tile, &QPushButton::clicked, this,
                    [this, index] { fireAndForget(_openLink(index), QStringLiteral("SettingsHelpPage._openLink")); });
        } else {
            // The guarded pointer becomes null when the router is destroyed, so a late click does
            // nothing.
            connect(tile, &QPushButton::clicked, this, [router = QPointer<ZRouterEngine>(&router)] {
                if (router)
                    router->go(QStringLiteral("/settings/help/app-info"));
            });
        }
        group->addChild(tile);
        // Appended in table order, which _applyTexts relies on when it pairs _tiles with kTiles.
        _tiles.push_back(tile);
    }
    _scaffold->setBody(group);
    ZLocaleState::bindTexts(this, [this] { _applyTexts(); });
}

void SettingsHelpPage::_applyTexts()
{
    _scaffold->setTitle(::tr(helpLegalTitle));
    for (int index = 0; index < int(kTiles.size()); ++index)
        _tiles[index]->setTexts(::tr(kTiles[std::size_t(index)].title));
}

// The index must be that of a row with an address function. The guard is made before the first
// wait because the page may be destroyed while the lookup runs; the table row is static and stays
// valid throughout.
QCoro::Task<void> SettingsHelpPage::_openLink(int index)
{
    const ZOwnerGuard alive(this);
    const HelpTile &entry = kTiles[std::size_t(index)];
    // Read at the click, so a language chosen after the page was built counts.
    const QLocale locale = ZLocaleState::instance().locale().toQLocale();
    QUrl address;
    try {
        address = co_await entry.address(locale);
    } catch (...) {
        // An address that does not parse: the product web site's own page.
        address = QUrl(fallbackAppURL(QString::fromLatin1(entry.linkKey), locale));
    }
    // If the page went away during the lookup, no browser is opened.
    if (!alive)
        co_return;
    co_await launchExternalURL(address);
}

#include "moc_settings_help_page.cpp"
