/*
 * Shows the language and the theme mode in two cards and sends a change of either to its notifier.
 * State comes in by watching providers: the pending flag and the settings are stored in members
 * and `_refresh` builds the view from both, while the theme mode goes straight to the picker.
 * Input goes out through coroutines that are started and not awaited; each wraps the notifier's
 * call in `keptOrNoted` and passes it to runPageAction, so a preference that was not kept ends as
 * an information toast and other failures reach the page action.
 */
#include "features/settings/ui/widgets/preferences_section.h"

#include "features/settings/data/preference_write_exception.h"
#include "features/settings/domain/settings_mutation_pending_notifier.h"
#include "features/settings/domain/settings_notifier.h"
#include "features/settings/ui/locale/settings_strings.h"
#include "features/settings/ui/widgets/settings_async_content.h"
#include "features/settings/ui/widgets/settings_choice_dialog.h"
#include "features/settings/ui/widgets/settings_section_card.h"
#include "features/settings/ui/widgets/theme_mode_picker.h"
#include "platform/async/fire_and_forget.h"
#include "platform/async/owner_guard.h"
#include "platform/state/provider_container.h"
#include "platform/state/watch.h"
#include "providers/data_providers.h"
#include "ui/design/style_variant.h"
#include "ui/locale/locale_state.h"
#include "ui/locale/localization.h"
#include "ui/theme/theme_mode_notifier.h"
#include "ui/widgets/button.h"
#include "ui/widgets/message_toast.h"
#include "ui/widgets/page_action.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

using enum ZSettingsStrings;

namespace {

// Waits for a change of this machine's preferences: one shown but refused by the preference store counts as done
// and raises `notKept`.
QCoro::Task<void> keptOrNoted(QCoro::Task<void> work, std::shared_ptr<bool> notKept)
{
    // Any other exception passes through to the awaiting page action. The flag is held by
    // shared_ptr so that this coroutine and its caller each keep it alive, whichever ends first.
    try {
        co_await std::move(work);
    } catch (const ZPreferenceWriteException &) {
        *notKept = true;
    }
}

// An information toast and not an error: it is reached only after the page action reported
// success, since `keptOrNoted` has already absorbed the exception.
void noteNotKept(QWidget *context, ZProviderContainer &container)
{
    ZMessageToast(*container.read(loggerProvider)).showInfo(context, ::tr(preferenceNotKept));
}

} // namespace

PreferencesSection::PreferencesSection(ZProviderContainer &container, QWidget *parent)
    : QWidget(parent), _container(container), _languageCard(new SettingsSectionCard), _languageName(new QLabel),
      _languageButton(new ZButton({}, ZButton::Variant::tonal)), _appearanceCard(new SettingsSectionCard),
      _themePicker(new ThemeModePicker([this](ThemeMode mode) {
          fireAndForget(_changeThemeMode(mode), QStringLiteral("PreferencesSection._changeThemeMode"));
      }))
{
    setObjectName(QStringLiteral("preferencesSection"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    layout->addWidget(_languageCard);
    layout->addWidget(_appearanceCard);

    auto *row = new QWidget;
    auto *rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->setSpacing(12);
    auto *nameBox = new QFrame;
    nameBox->setAttribute(Qt::WA_StyledBackground);
    ZStyleVariant::set(nameBox, ZStyleVariant::tile);
    auto *nameLayout = new QHBoxLayout(nameBox);
    nameLayout->setContentsMargins(14, 12, 14, 12);
    _languageName->setObjectName(QStringLiteral("settingsLanguageName"));
    // QLabel by default guesses from the content whether a text is rich text; this shows the name
    // literally.
    _languageName->setTextFormat(Qt::PlainText);
    ZStyleVariant::setProperty(_languageName, ZStyleVariant::textStyleProperty, "titleSmall");
    nameLayout->addWidget(_languageName);
    rowLayout->addWidget(nameBox, 1);
    _languageButton->setObjectName(QStringLiteral("settingsLanguageButton"));
    connect(_languageButton, &QPushButton::clicked, this, [this] {
        // Checked here as well as through the disabled state, so that a click arriving while a
        // change is pending opens no dialog.
        if (!_pending)
            fireAndForget(_openLanguageDialog(), QStringLiteral("PreferencesSection._openLanguageDialog"));
    });
    rowLayout->addWidget(_languageButton);
    // `_refresh` dereferences this pointer, so it must be set before the watches below are made.
    // It wraps the language row alone: settings that load or fail replace the name and the button,
    // while the picker sits directly in its card and stays visible.
    _languageContent = new SettingsAsyncContent(row);
    _languageCard->setContent(_languageContent);
    _appearanceCard->setContent(_themePicker);

    ZLocaleState::bindTexts(this, [this] { _applyTexts(); });
    // This watch and the next store their value before refreshing, so `_refresh` works with the
    // latest of both, whichever changes.
    zWatch(this, _container, settingsMutationPendingProvider, [this](bool pending) {
        _pending = pending;
        _refresh();
    });
    zWatch(this, _container, settingsNotifierProvider, [this](const ZAsyncValue<UserSettings> &settings) {
        _settings = settings;
        _refresh();
    });
    // Bypasses `_refresh`: the mode is a plain value with no loading or error state to show.
    zWatch(this, _container, themeModeNotifierProvider, [this](ThemeMode mode) { _themePicker->setMode(mode); });
}

void PreferencesSection::_applyTexts()
{
    _languageCard->setTexts(::tr(language));
    _appearanceCard->setTexts(::tr(appearance));
    _languageButton->setText(::tr(changeAction));
    // The language the program is shown in, which is not necessarily the one stored in the settings.
    _languageName->setText(ZLocalization::displayNameForLocale(ZLocaleState::instance().locale()));
}

// The settings alone decide which view is shown, the pending flag alone whether the button works.
// With loaded settings and a pending change, for example, the row stays visible with its button
// disabled.
void PreferencesSection::_refresh()
{
    _languageContent->follow(_settings);
    _languageButton->setEnabled(!_pending);
}

// Builds the choices, waits for the dialog, then writes the choice. A dismissed dialog writes
// nothing; choosing the current language again is not filtered out here.
QCoro::Task<void> PreferencesSection::_openLanguageDialog()
{
    const ZOwnerGuard alive(this);
    // Taken while `this` surely exists, so that the code after a co_await reaches the container
    // without going through a member.
    ZProviderContainer &container = _container;
    QList<ZSupportedAppLanguage> languages = ZLocalization::supportedLanguages();
    std::sort(languages.begin(), languages.end(), [](const ZSupportedAppLanguage &a, const ZSupportedAppLanguage &b) {
        return a.displayName < b.displayName;
    });
    SettingsChoiceDialog::Options options;
    options.title = ::tr(language);
    for (const ZSupportedAppLanguage &entry : languages)
        options.choices.push_back({entry.displayName, ZLocalization::localeTag(entry.locale)});
    // Current value and choices use the same locale tag form, so they can be compared, and the
    // chosen tag goes to the notifier as it is.
    options.current = ZLocalization::localeTag(ZLocaleState::instance().locale());
    options.checkMark = true;
    options.dismissOnOutsideClick = true;
    const std::optional<QVariant> chosen = co_await SettingsChoiceDialog::ask(this, std::move(options));
    // The widget may have been destroyed while the dialog was open, so `alive` is tested before
    // anything uses `this` again.
    if (!alive || !chosen)
        co_return;
    const auto notifier = container.readNotifier(settingsNotifierProvider);
    const auto notKept = std::make_shared<bool>(false);
    // A QCoro task starts when it is called, so the update is already under way when the page
    // action receives it; `keepAlive` holds the notifier it runs on.
    auto acting = runPageAction(
        {.page = this, .container = &container, .fallback = ::tr(languageUpdateFailed), .keepAlive = notifier},
        keptOrNoted(notifier->updateLanguage(chosen->toString()), notKept));
    // The flag is read only after the await, when `keptOrNoted` has finished.
    if (co_await std::move(acting) && *notKept)
        noteNotKept(this, container);
}

// There is no dialog to wait for, so everything up to the await runs inside the picker's callback.
// The picker is not set here; it follows the watch on the theme mode.
QCoro::Task<void> PreferencesSection::_changeThemeMode(ThemeMode mode)
{
    const auto notifier = _container.readNotifier(themeModeNotifierProvider);
    const auto notKept = std::make_shared<bool>(false);
    auto acting = runPageAction(
        {.page = this, .container = &_container, .fallback = ::tr(themeModeUpdateFailed), .keepAlive = notifier},
        keptOrNoted(notifier->setThemeMode(mode), notKept));
    if (co_await std::move(acting) && *notKept)
        noteNotKept(this, _container);
}

#include "moc_preferences_section.cpp"
