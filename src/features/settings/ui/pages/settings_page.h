#pragma once

#include <QWidget>

class QLabel;
class SettingsGroup;
class SettingsListTile;
class SettingsScaffold;
class ZRouterEngine;

// The settings hub at /settings: the headline (wide layout only; the narrow app bar carries the title), a line of
// introduction and two groups of tiles that go to the detail pages: Workspace (restaurants, notifications) and
// App (preferences, account, help & legal). No back button; it reads no state.
// Object names: "settingsPage", "settingsHubTitle", "settingsHubIntro", "settingsTileRestaurants",
// "settingsTileNotifications", "settingsTilePreferences", "settingsTileAccount", "settingsTileHelp".
class SettingsPage : public QWidget {
    Q_OBJECT
public:
    explicit SettingsPage(ZRouterEngine &router, QWidget *parent = nullptr);

    SettingsScaffold *scaffold() const { return _scaffold; }

private:
    void _applyTexts();

    SettingsScaffold *_scaffold;
    QLabel *_headline;
    QLabel *_intro;
    SettingsGroup *_workspace;
    SettingsGroup *_app;
    SettingsListTile *_restaurants;
    SettingsListTile *_notifications;
    SettingsListTile *_preferences;
    SettingsListTile *_account;
    SettingsListTile *_help;
};
