#pragma once

#include "features/app/domain/app_update_availability.h"

#include <QWidget>

#include <optional>

class QLabel;
class QStackedLayout;
class SettingsGroup;
class SettingsLicensesPage;
class SettingsScaffold;
class ZButton;
class ZProviderContainer;
class ZRouterEngine;

// The app information page at /settings/help/app-info: the logo, the application's name and its version ("Loading
// version..." while the update offer loads and when it could not be read), the offer of a newer published build
// with its Update button (which asks the desktop updater to check now), and the Licenses button, which shows the
// software components and their licences as a plain page above this one with its own way back.
// Object names: "settingsAppInfoPage", "settingsAppInfoName", "settingsAppInfoVersion", "settingsAppInfoNewVersion",
// "settingsAppInfoUpdateButton", "settingsAppInfoLicensesButton".
class SettingsAppInfoPage : public QWidget {
    Q_OBJECT
public:
    SettingsAppInfoPage(ZProviderContainer &container, ZRouterEngine &router, QWidget *parent = nullptr);

    SettingsScaffold *scaffold() const { return _scaffold; }
    // The licences page while it is shown, else none.
    SettingsLicensesPage *licensesPage() const { return _licenses; }

private:
    void _applyTexts();
    void _showOffer();
    void _openLicenses();
    void _closeLicenses();

    ZProviderContainer &_container;
    QStackedLayout *_stack;
    SettingsScaffold *_scaffold;
    QLabel *_name;
    QLabel *_version;
    QWidget *_updateBlock;
    QLabel *_newVersion;
    ZButton *_updateButton;
    ZButton *_licensesButton;
    SettingsLicensesPage *_licenses = nullptr;
    std::optional<AppUpdateAvailability> _offer;
};
