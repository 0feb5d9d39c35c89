#pragma once

#include <QWidget>

class QProgressBar;
class SettingsScaffold;
class ZProviderContainer;
class ZRouterEngine;

// One detail page of the settings area, with a back button: the restaurants at /settings/restaurants, the
// notifications at /settings/notifications, the preferences at /settings/preferences or the account at
// /settings/account. While any settings change of the signed-in user is queued or running, a thin progress bar
// (object name "settingsMutationProgress") stands above the sections.
class SettingsDetailsPage : public QWidget {
    Q_OBJECT
public:
    enum class Section {
        restaurants,
        notifications,
        preferences,
        account
    };

    SettingsDetailsPage(ZProviderContainer &container, ZRouterEngine &router, Section section,
                        QWidget *parent = nullptr);

    Section section() const { return _section; }
    SettingsScaffold *scaffold() const { return _scaffold; }

private:
    void _applyTexts();

    Section _section;
    SettingsScaffold *_scaffold;
    QProgressBar *_progress;
    QWidget *_progressGap;
};
