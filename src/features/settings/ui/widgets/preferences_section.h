#pragma once

#include "features/settings/domain/user_settings.h"
#include "platform/state/async_value.h"
#include "ui/theme/theme_mode.h"

#include <QCoroTask>
#include <QWidget>

class QLabel;
class SettingsAsyncContent;
class SettingsSectionCard;
class ThemeModePicker;
class ZButton;
class ZProviderContainer;

// The language and the appearance: the application's current language with "Change" (the language dialog; the
// choice is written to the user's settings and then applied), and the theme picker. The language button is
// disabled while a settings change is pending; the theme picker never is. Failures become error notices while the
// section is still shown. Object names: "settingsLanguageName", "settingsLanguageButton", the picker's own.
class PreferencesSection : public QWidget {
    Q_OBJECT
public:
    explicit PreferencesSection(ZProviderContainer &container, QWidget *parent = nullptr);

private:
    void _applyTexts();
    void _refresh();
    QCoro::Task<void> _openLanguageDialog();
    QCoro::Task<void> _changeThemeMode(ThemeMode mode);

    ZProviderContainer &_container;
    SettingsSectionCard *_languageCard;
    SettingsAsyncContent *_languageContent;
    QLabel *_languageName;
    ZButton *_languageButton;
    SettingsSectionCard *_appearanceCard;
    ThemeModePicker *_themePicker;
    ZAsyncValue<UserSettings> _settings;
    bool _pending = false;
};
