/*
 * Shows the notification settings and writes each change through the settings notifier. Two
 * watched values, the settings and the pending flag, are stored in the section, and _refresh
 * derives every control from them. Controls do not write to the stored copy: a change goes to the
 * notifier, and new settings come back through the watch. The schedule and the threshold are
 * chosen in dialogs first, and an unchanged choice writes nothing.
 */
#include "features/settings/ui/widgets/notifications_section.h"

#include "features/settings/domain/settings_mutation_pending_notifier.h"
#include "features/settings/domain/weekly_summary_schedule.h"
#include "features/settings/ui/locale/settings_strings.h"
#include "features/settings/ui/widgets/settings_async_content.h"
#include "features/settings/ui/widgets/settings_choice_dialog.h"
#include "features/settings/ui/widgets/settings_section_card.h"
#include "features/settings/ui/widgets/settings_toggle_tile.h"
#include "features/settings/ui/widgets/settings_value_tile.h"
#include "features/settings/ui/widgets/weekday_label.h"
#include "features/settings/ui/widgets/weekly_summary_schedule_dialog.h"
#include "platform/async/fire_and_forget.h"
#include "platform/async/owner_guard.h"
#include "platform/state/provider_container.h"
#include "platform/state/watch.h"
#include "ui/locale/locale_state.h"
#include "ui/widgets/page_action.h"

#include <QVBoxLayout>

using enum ZSettingsStrings;

namespace {

// Both ends are included, so the threshold dialog offers five choices, 1 to 5.
constexpr int kMinThreshold = 1;
constexpr int kMaxThreshold = 5;

// Used for the tile and for the choices of the dialog, so both show a threshold in the same words.
QString thresholdText(int threshold)
{
    return ::tpArgs(criticalRatingAtMostStars, threshold, {{QStringLiteral("threshold"), threshold}});
}

} // namespace

NotificationsSection::NotificationsSection(ZProviderContainer &container, QWidget *parent)
    : QWidget(parent), _container(container), _card(new SettingsSectionCard),
      _newsletter(new SettingsToggleTile(QStringLiteral("newsletterSwitch"))),
      _weeklySummary(new SettingsToggleTile(QStringLiteral("weeklySummarySwitch"))), _schedule(new SettingsValueTile),
      _criticalAlerts(new SettingsToggleTile(QStringLiteral("criticalAlertsSwitch"))), _threshold(new SettingsValueTile)
{
    setObjectName(QStringLiteral("notificationsSection"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_card);

    auto *data = new QWidget;
    auto *column = new QVBoxLayout(data);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    _schedule->setObjectName(QStringLiteral("weeklySummaryScheduleTile"));
    _threshold->setObjectName(QStringLiteral("criticalThresholdTile"));
    for (QWidget *row :
         std::initializer_list<QWidget *>{_newsletter, _weeklySummary, _schedule, _criticalAlerts, _threshold})
        column->addWidget(row);
    // _refresh uses _content, so it must be set before the bindings at the end of the constructor
    // can call back.
    _content = new SettingsAsyncContent(data);
    _card->setContent(_content);

    connect(_schedule, &SettingsValueTile::clicked, this, [this] {
        // A click does nothing while a change is pending or before there are settings, as value()
        // needs one to be present.
        if (!_pending && _settings.hasValue())
            fireAndForget(_openSchedule(_settings.value()), QStringLiteral("NotificationsSection._openSchedule"));
    });
    connect(_threshold, &SettingsValueTile::clicked, this, [this] {
        if (!_pending && _settings.hasValue())
            fireAndForget(_openThreshold(_settings.value().criticalRatingThreshold),
                          QStringLiteral("NotificationsSection._openThreshold"));
    });

    ZLocaleState::bindTexts(this, [this] { _applyTexts(); });
    // Both watchers store their value before refreshing. _refresh reads the two fields together,
    // so it does not matter which one arrives first.
    zWatch(this, _container, settingsMutationPendingProvider, [this](bool pending) {
        _pending = pending;
        _refresh();
    });
    zWatch(this, _container, settingsNotifierProvider, [this](const ZAsyncValue<UserSettings> &settings) {
        _settings = settings;
        _refresh();
    });
}

void NotificationsSection::_applyTexts()
{
    _card->setTexts(::tr(notifications));
    _newsletter->setTexts(::tr(newsletter), ::tr(newsletterSubtitle));
    _weeklySummary->setTexts(::tr(emailWeeklySummary), ::tr(weeklySummarySubtitle));
    _schedule->setTexts(::tr(weeklySummaryScheduleTitle), ::tr(weeklySummaryScheduleSubtitle));
    _criticalAlerts->setTexts(::tr(emailCriticalAlerts), ::tr(criticalAlertsSubtitle));
    _threshold->setTexts(::tr(alertWhenRatingIs));
    // The schedule and threshold values are translated texts too, so a language change has to
    // build them again.
    _refresh();
}

void NotificationsSection::_refresh()
{
    // follow picks what the content area shows. Unless that is the data, there may be no value to
    // read, so the controls are left untouched.
    if (_content->follow(_settings) != SettingsAsyncContent::Shown::data)
        return;
    const UserSettings &settings = _settings.value();
    _newsletter->setValue(settings.newsletterSubscribed);
    _weeklySummary->setValue(settings.emailWeeklySummary);
    _criticalAlerts->setValue(settings.emailCriticalAlerts);
    const QString time =
        formatWeeklySummaryTime(ZLocaleState::instance().locale().toQLocale(), settings.weeklySummaryTimeMinutes);
    _schedule->setValue(::trArgs(weeklySummaryScheduleValue,
                                 {{QStringLiteral("weekday"), settingsWeekdayLabel(settings.weeklySummaryWeekday)},
                                  {QStringLiteral("time"), time}}));
    _threshold->setValue(thresholdText(settings.criticalRatingThreshold));

    // Makes the handler of one switch from a pointer to the field it changes. While a change is
    // pending it returns an empty handler instead, so the switch has nothing to call.
    const auto change = [this](auto field) -> SettingsToggleTile::Change {
        if (_pending)
            return {};
        return [this, field](bool value) {
            // Starts from an empty set of changes, so one switch never writes the others: turning
            // on the newsletter sends newsletterSubscribed = true and nothing else.
            SettingsNotifier::NotificationChanges changes;
            changes.*field = value;
            fireAndForget(_updateNotifications(std::move(changes)),
                          QStringLiteral("NotificationsSection._updateNotifications"));
        };
    };
    _newsletter->setChange(change(&SettingsNotifier::NotificationChanges::newsletterSubscribed));
    _weeklySummary->setChange(change(&SettingsNotifier::NotificationChanges::emailWeeklySummary));
    _criticalAlerts->setChange(change(&SettingsNotifier::NotificationChanges::emailCriticalAlerts));
    _schedule->setEnabled(!_pending);
    _threshold->setEnabled(!_pending);
}

// Nothing after the await touches the section, so this method holds no owner guard. Callers that
// have awaited something before must check theirs first.
QCoro::Task<void> NotificationsSection::_updateNotifications(SettingsNotifier::NotificationChanges changes)
{
    const auto notifier = _container.readNotifier(settingsNotifierProvider);
    auto acting = runPageAction(
        {.page = this, .container = &_container, .fallback = ::tr(notificationUpdateFailed), .keepAlive = notifier},
        notifier->updateNotificationSettings(std::move(changes)));
    co_await std::move(acting);
}

// Takes the settings by value because _settings can be replaced while the dialog is open. The
// choice is compared with what the dialog started from.
QCoro::Task<void> NotificationsSection::_openSchedule(UserSettings current)
{
    const ZOwnerGuard alive(this);
    const std::optional<WeeklySummaryScheduleSelection> selection =
        co_await WeeklySummaryScheduleDialog::ask(this, current.weeklySummaryWeekday, current.weeklySummaryTimeMinutes);
    if (!alive || !selection)
        co_return;
    // Opened with weekday 1 and 540 minutes and confirmed unchanged, this writes nothing, even if
    // the local time zone has changed.
    if (selection->weekday == current.weeklySummaryWeekday && selection->minutes == current.weeklySummaryTimeMinutes)
        co_return;
    const QString timezone = detectLocalTimezoneIdentifier();
    // Weekday, time and time zone go out together even when only one of them changed, so the
    // stored time belongs to the zone it was chosen in.
    SettingsNotifier::NotificationChanges changes;
    changes.timezone = timezone;
    changes.weeklySummaryTimeMinutes = selection->minutes;
    changes.weeklySummaryWeekday = selection->weekday;
    co_await _updateNotifications(std::move(changes));
}

QCoro::Task<void> NotificationsSection::_openThreshold(int current)
{
    const ZOwnerGuard alive(this);
    ZProviderContainer &container = _container;
    SettingsChoiceDialog::Options options;
    options.title = ::tr(criticalRatingThreshold);
    // Each choice pairs its text with the number, which comes back in the QVariant.
    for (int value = kMinThreshold; value <= kMaxThreshold; ++value)
        options.choices.push_back({thresholdText(value), value});
    options.current = current;
    options.cancelButton = true;
    const std::optional<QVariant> chosen = co_await SettingsChoiceDialog::ask(this, std::move(options));
    // With a current threshold of 3, cancelling or choosing 3 ends here, while choosing 2 goes on
    // to updateThreshold(2). The guard comes first because the section may have gone during the
    // dialog.
    if (!alive || !chosen || chosen->toInt() == current)
        co_return;
    const auto notifier = container.readNotifier(settingsNotifierProvider);
    // The threshold has its own notifier call and its own failure text, so it does not go through
    // _updateNotifications.
    auto acting = runPageAction(
        {.page = this, .container = &container, .fallback = ::tr(criticalThresholdUpdateFailed), .keepAlive = notifier},
        notifier->updateThreshold(chosen->toInt()));
    co_await std::move(acting);
}

#include "moc_notifications_section.cpp"
