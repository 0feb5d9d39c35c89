/*
 * Serves four settings pages with one class: the Section given at construction picks the object
 * name, the section widget in the body and the title. Above the section stand a progress bar and a
 * gap, shown and hidden together by the watch on the pending provider. Before the section widget
 * is built, the constructor asks the container to retry the providers that failed earlier. A new
 * Section value needs a case in pageName, sectionWidget and _applyTexts.
 */
#include "features/settings/ui/pages/settings_details_page.h"

#include "features/restaurant/domain/restaurant_list_notifier.h"
#include "features/restaurant/domain/selected_restaurant_id_notifier.h"
#include "features/restaurant/ui/locale/restaurant_strings.h"
#include "features/settings/domain/settings_mutation_pending_notifier.h"
#include "features/settings/domain/settings_notifier.h"
#include "features/settings/ui/locale/settings_strings.h"
#include "features/settings/ui/widgets/account_section.h"
#include "features/settings/ui/widgets/notifications_section.h"
#include "features/settings/ui/widgets/preferences_section.h"
#include "features/settings/ui/widgets/restaurants_section.h"
#include "features/settings/ui/widgets/settings_scaffold.h"
#include "platform/state/provider_container.h"
#include "platform/state/watch.h"
#include "ui/locale/locale_state.h"

#include <QProgressBar>
#include <QVBoxLayout>

namespace {

// The switch has no default, so a compiler with the matching warning turned on can point out an
// enumerator without a case. The last return is reached by a value outside the enumerators.
const char *pageName(SettingsDetailsPage::Section section)
{
    switch (section) {
    case SettingsDetailsPage::Section::restaurants:
        return "settingsRestaurantsPage";
    case SettingsDetailsPage::Section::notifications:
        return "settingsNotificationsPage";
    case SettingsDetailsPage::Section::preferences:
        return "settingsPreferencesPage";
    case SettingsDetailsPage::Section::account:
        return "settingsAccountPage";
    }
    return "settingsDetailsPage";
}

// Returns a widget without a parent; the column layout of the caller takes it over. The account
// section is the one that also needs the router.
QWidget *sectionWidget(SettingsDetailsPage::Section section, ZProviderContainer &container, ZRouterEngine &router)
{
    switch (section) {
    case SettingsDetailsPage::Section::restaurants:
        return new RestaurantsSection(container);
    case SettingsDetailsPage::Section::notifications:
        return new NotificationsSection(container);
    case SettingsDetailsPage::Section::preferences:
        return new PreferencesSection(container);
    case SettingsDetailsPage::Section::account:
        return new AccountSection(container, router);
    }
    return new QWidget;
}

} // namespace

// The section is stored because _applyTexts needs it again later, while the container is used
// during construction and not kept as a member.
SettingsDetailsPage::SettingsDetailsPage(ZProviderContainer &container, ZRouterEngine &router, Section section,
                                         QWidget *parent)
    : QWidget(parent), _section(section), _scaffold(new SettingsScaffold(router, true, this)),
      _progress(new QProgressBar), _progressGap(new QWidget)
{
    setObjectName(QString::fromLatin1(pageName(section)));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_scaffold);

    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    _progress->setObjectName(QStringLiteral("settingsMutationProgress"));
    // A range from 0 to 0 turns the bar into Qt's busy indicator, as there is no measure of how
    // far a change has got.
    _progress->setRange(0, 0);
    _progress->setTextVisible(false);
    column->addWidget(_progress);
    // The gap is a widget and not layout spacing so that it can be hidden with the bar; spacing
    // would leave 12 empty pixels above the section.
    _progressGap->setFixedHeight(12);
    column->addWidget(_progressGap);
    // The cards have no retry button of their own: opening a section loads again what failed to load before.
    container.retryIfFailed(settingsNotifierProvider);
    // These calls stand before sectionWidget, so a retry has already been asked for when the
    // section's constructor runs.
    container.retryIfFailed(restaurantListProvider);
    container.retryIfFailed(selectedRestaurantIdProvider);
    column->addWidget(sectionWidget(section, container, router));
    _scaffold->setBody(body);

    ZLocaleState::bindTexts(this, [this] { _applyTexts(); });
    zWatch(this, container, settingsMutationPendingProvider, [this](bool pending) {
        _progress->setVisible(pending);
        _progressGap->setVisible(pending);
    });
}

// Unlike the two helpers above, this switch has no fallback: a Section without a case would leave
// the scaffold's title as it was.
void SettingsDetailsPage::_applyTexts()
{
    switch (_section) {
    case Section::restaurants:
        _scaffold->setTitle(::tr(ZRestaurantStrings::restaurantsSectionTitle));
        break;
    case Section::notifications:
        _scaffold->setTitle(::tr(ZSettingsStrings::notifications));
        break;
    case Section::preferences:
        _scaffold->setTitle(::tr(ZSettingsStrings::preferencesTitle));
        break;
    case Section::account:
        _scaffold->setTitle(::tr(ZSettingsStrings::account));
        break;
    }
}

#include "moc_settings_details_page.cpp"
