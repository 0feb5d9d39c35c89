#pragma once

#include "features/settings/domain/settings_notifier.h"
#include "features/settings/domain/user_settings.h"
#include "platform/state/async_value.h"

#include <QCoroTask>
#include <QWidget>

class SettingsAsyncContent;
class SettingsSectionCard;
class SettingsToggleTile;
class SettingsValueTile;
class ZProviderContainer;

// The e-mail notifications of the signed-in user: the newsletter, weekly summary and critical alert switches,
// the weekly summary schedule (opens the schedule dialog) and the critical-rating threshold (opens the
// threshold dialog). Every control shows the stored settings only and is disabled while a settings change is
// pending; a failed change shows an error notice while the section is still shown.
// Object names: "newsletterSwitch", "weeklySummarySwitch", "criticalAlertsSwitch", "weeklySummaryScheduleTile",
// "criticalThresholdTile".
class NotificationsSection : public QWidget {
    Q_OBJECT
public:
    explicit NotificationsSection(ZProviderContainer &container, QWidget *parent = nullptr);

private:
    void _applyTexts();
    void _refresh();
    // Writes exactly the given fields; a failure becomes an error notice.
    QCoro::Task<void> _updateNotifications(SettingsNotifier::NotificationChanges changes);
    QCoro::Task<void> _openSchedule(UserSettings current);
    QCoro::Task<void> _openThreshold(int current);

    ZProviderContainer &_container;
    SettingsSectionCard *_card;
    SettingsAsyncContent *_content;
    SettingsToggleTile *_newsletter;
    SettingsToggleTile *_weeklySummary;
    SettingsValueTile *_schedule;
    SettingsToggleTile *_criticalAlerts;
    SettingsValueTile *_threshold;
    ZAsyncValue<UserSettings> _settings;
    bool _pending = false;
};
