/*
 * Puts the app information page together as two layers of one stacked layout: the scaffold with
 * the version block and buttons, and above it a licences page that exists while it is open. The
 * watch on the update provider stores its latest result in _offer, and _showOffer draws the
 * version lines from that field alone. A change of texts goes through _applyTexts, which ends in
 * the same _showOffer, so both paths leave the labels in step with _offer. The Update button reads
 * _offer again at the moment of the click.
 */
#include "features/settings/ui/pages/settings_app_info_page.h"

#include "features/app/domain/app_update_providers.h"
#include "features/app/domain/perform_app_update_action.h"
#include "features/settings/ui/locale/settings_strings.h"
#include "features/settings/ui/pages/settings_licenses_page.h"
#include "features/settings/ui/widgets/settings_group.h"
#include "features/settings/ui/widgets/settings_scaffold.h"
#include "platform/async/fire_and_forget.h"
#include "platform/state/provider_container.h"
#include "platform/state/watch.h"
#include "ui/design/colors.h"
#include "ui/design/icons.h"
#include "ui/design/style_variant.h"
#include "ui/locale/locale_state.h"
#include "ui/locale/strings/general_strings.h"
#include "ui/widgets/app_logo.h"
#include "ui/widgets/button.h"

#include <QLabel>
#include <QStackedLayout>
#include <QVBoxLayout>

using enum ZSettingsStrings;

namespace {

// The label is made without a parent; the layout it is added to later gives it one. Plain text
// keeps any markup characters in a text visible as typed instead of letting Qt read them as rich
// text.
QLabel *centredLabel(const char *name, const char *textStyle)
{
    auto *label = new QLabel;
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    ZStyleVariant::setProperty(label, ZStyleVariant::textStyleProperty, textStyle);
    return label;
}

// Fills the named places "version" and "build" of a translated line. Both version lines go through
// here, so their translations must use these two names: version "1.5.0" with build 25 is handed
// over as version=1.5.0, build=25.
QString versionArgs(ZSettingsStrings key, const QString &version, qint64 build)
{
    return ::trArgs(key, {{QStringLiteral("version"), version}, {QStringLiteral("build"), build}});
}

} // namespace

// Keeps the container by reference for later clicks, so the container must outlive the page. Most
// widgets start without a parent and get one when they are added to a layout or group below.
SettingsAppInfoPage::SettingsAppInfoPage(ZProviderContainer &container, ZRouterEngine &router, QWidget *parent)
    : QWidget(parent), _container(container), _stack(new QStackedLayout(this)),
      _scaffold(new SettingsScaffold(router, true)), _name(centredLabel("settingsAppInfoName", "headlineSmall")),
      _version(centredLabel("settingsAppInfoVersion", "bodyMedium")), _updateBlock(new QWidget),
      _newVersion(centredLabel("settingsAppInfoNewVersion", "bodyMedium")),
      _updateButton(new ZButton({}, ZButton::Variant::filled)),
      _licensesButton(new ZButton({}, ZButton::Variant::filled))
{
    setObjectName(QStringLiteral("settingsAppInfoPage"));
    _stack->setContentsMargins(0, 0, 0, 0);
    // The first widget added to a stacked layout becomes its current one, so the page opens on the
    // scaffold.
    _stack->addWidget(_scaffold);

    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *group = new SettingsGroup;
    auto *block = new QWidget;
    auto *blockColumn = new QVBoxLayout(block);
    blockColumn->setContentsMargins(12, 12, 12, 12);
    blockColumn->setSpacing(0);
    blockColumn->addWidget(new ZAppLogo(72, 18), 0, Qt::AlignHCenter);
    blockColumn->addSpacing(12);
    blockColumn->addWidget(_name);
    blockColumn->addSpacing(6);
    ZStyleVariant::setProperty(_version, ZStyleVariant::toneProperty, "secondary");
    blockColumn->addWidget(_version);
    group->addChild(block);

    auto *updateColumn = new QVBoxLayout(_updateBlock);
    updateColumn->setContentsMargins(12, 4, 12, 12);
    updateColumn->setSpacing(10);
    updateColumn->addWidget(_newVersion);
    _updateButton->setObjectName(QStringLiteral("settingsAppInfoUpdateButton"));
    _updateButton->setIconSize(QSize(20, 20));
    updateColumn->addWidget(_updateButton);
    // An explicit hide keeps the block out of sight when the page itself is shown; _showOffer
    // brings it back once there is a newer build.
    _updateBlock->hide();
    group->addChild(_updateBlock);
    column->addWidget(group);
    column->addSpacing(16);
    _licensesButton->setObjectName(QStringLiteral("settingsAppInfoLicensesButton"));
    _licensesButton->setIconSize(QSize(20, 20));
    column->addWidget(_licensesButton);
    _scaffold->setBody(body);

    // _offer may have been emptied by a later provider state, so it is tested before its platform
    // is read.
    connect(_updateButton, &QPushButton::clicked, this, [this] {
        if (_offer)
            fireAndForget(performAppUpdateAction(this, _container, _offer->platform()),
                          QStringLiteral("SettingsAppInfoPage.performAppUpdateAction"));
    });
    connect(_licensesButton, &QPushButton::clicked, this, &SettingsAppInfoPage::_openLicenses);

    ZLocaleState::bindTexts(this, [this] { _applyTexts(); });
    zWatch(this, _container, appUpdateAvailabilityProvider, [this](const ZAsyncValue<AppUpdateAvailability> &state) {
        // Loading and failure look the same: no offer, the loading line.
        _offer = state.isData() ? std::optional<AppUpdateAvailability>(state.value()) : std::nullopt;
        _showOffer();
    });
}

// The icons are made anew here as well, because their colour is read from ZColors at the time of
// the call. _showOffer comes last since the version lines mix translated words with values from
// _offer.
void SettingsAppInfoPage::_applyTexts()
{
    _scaffold->setTitle(::tr(appInfo));
    _name->setText(::tr(ZGeneralStrings::appName));
    _updateButton->setText(::tr(ZSettingsStrings::update));
    _licensesButton->setText(::tr(licenses));
    _updateButton->setIcon(ZIcons::icon(QStringLiteral("system_update"), ZColors::panelSurface(this)));
    _licensesButton->setIcon(ZIcons::icon(QStringLiteral("description"), ZColors::panelSurface(this)));
    _showOffer();
}

void SettingsAppInfoPage::_showOffer()
{
    if (!_offer) {
        _version->setText(::tr(versionLoading));
        _updateBlock->hide();
        return;
    }
    _version->setText(versionArgs(versionLabel, _offer->installedVersion(), _offer->installedBuildNumber()));
    // The flag alone is not enough: latest() is dereferenced below, so it must hold a value as
    // well.
    const bool offered = _offer->isUpdateAvailable() && _offer->latest();
    _updateBlock->setVisible(offered);
    if (offered)
        _newVersion->setText(
            versionArgs(newVersionAvailable, _offer->latest()->version(), _offer->latest()->buildNumber()));
}

// Builds the licences page on demand. While one is open a further call does nothing, so there is
// at most one. Adding it to the stack does not bring it to the front, hence the separate
// setCurrentWidget.
void SettingsAppInfoPage::_openLicenses()
{
    if (_licenses)
        return;
    _licenses = new SettingsLicensesPage;
    connect(_licenses, &SettingsLicensesPage::backRequested, this, &SettingsAppInfoPage::_closeLicenses);
    _stack->addWidget(_licenses);
    _stack->setCurrentWidget(_licenses);
}

// Runs from the licences page's own backRequested signal, so that page is still on the call stack:
// deleteLater puts off its destruction until control is back in the event loop. Clearing the
// pointer lets the next click build a new page and makes licensesPage() return none at once.
void SettingsAppInfoPage::_closeLicenses()
{
    if (!_licenses)
        return;
    _stack->setCurrentWidget(_scaffold);
    _licenses->deleteLater();
    _licenses = nullptr;
}

#include "moc_settings_app_info_page.cpp"
