#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QWidget>

class SettingsListTile;
class SettingsScaffold;
class ZRouterEngine;

// Help & legal at /settings/help: one group with the privacy policy, the terms, the legal notice, the FAQ and the
// contact page, each looked up anew on every tap for the language the program is shown in and opened in the
// system's browser (only web addresses; any other goes to the product web site's own page), and the app
// information page. Object names: "settingsHelpPage", "settingsHelpPrivacy", "settingsHelpTerms",
// "settingsHelpImprint", "settingsHelpFaq", "settingsHelpContact", "settingsHelpAppInfo".
class SettingsHelpPage : public QWidget {
    Q_OBJECT
public:
    explicit SettingsHelpPage(ZRouterEngine &router, QWidget *parent = nullptr);

    SettingsScaffold *scaffold() const { return _scaffold; }

private:
    void _applyTexts();
    QCoro::Task<void> _openLink(int index);

    SettingsScaffold *_scaffold;
    QList<SettingsListTile *> _tiles;
};
