/*
 * Lays out the wide layout's side bar from top to bottom: header, entries, a stretch, and a foot
 * that depends on the active restaurant. Selection goes one way: a click is reported through the
 * onSelect callback, and the highlight moves only when the owner calls setSelectedIndex. The foot
 * is driven separately, by a watch on the restaurant provider that calls showFoot with each state
 * it receives. The container is kept by reference for building the switcher later, so it must
 * outlive the side bar.
 */
#include "features/app/ui/widgets/desktop_sidebar.h"

#include "features/app/ui/widgets/sidebar_destination.h"
#include "features/restaurant/domain/restaurant_notifier.h"
#include "features/restaurant/ui/widgets/restaurant_switcher.h"
#include "platform/state/watch.h"
#include "ui/design/style_variant.h"
#include "ui/locale/locale_state.h"
#include "ui/locale/strings/general_strings.h"
#include "ui/widgets/app_logo.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

DesktopSidebar::DesktopSidebar(ZProviderContainer &container, QList<ShellTab> tabs, int selectedIndex,
                               std::function<void(int)> onSelect, QWidget *parent)
    : QFrame(parent), _container(container), _onSelect(std::move(onSelect)), _selectedIndex(selectedIndex),
      _footLayout(new QVBoxLayout)
{
    setObjectName(QStringLiteral("desktopSidebar"));
    ZStyleVariant::set(this, ZStyleVariant::sidebar);
    setFixedWidth(sidebarWidth);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 18, 18, 18);
    layout->setSpacing(0);

    auto *header = new QHBoxLayout;
    header->setSpacing(12);
    auto *logo = new ZAppLogo(48, 12, this);
    logo->setObjectName(QStringLiteral("appLogo"));
    header->addWidget(logo);
    // The product's name is the same in every locale.
    auto *name = new QLabel(en(ZGeneralStrings::appName), this);
    // Plain text stops QLabel from detecting markup in the string and rendering it as rich text.
    name->setTextFormat(Qt::PlainText);
    name->setObjectName(QStringLiteral("sidebarAppName"));
    ZStyleVariant::setProperty(name, ZStyleVariant::textStyleProperty, "headlineSmall");
    ZStyleVariant::setProperty(name, ZStyleVariant::emphasisProperty, "bold");
    header->addWidget(name, 1);
    layout->addLayout(header);
    layout->addSpacing(28);

    // Entries with 8 px below each; an entry that is not offered takes no room, its gap included.
    auto *entries = new QVBoxLayout;
    entries->setContentsMargins(0, 0, 0, 0);
    entries->setSpacing(8);
    for (int i = 0; i < tabs.size(); ++i) {
        auto *destination = new SidebarDestination(tabs[i], i == selectedIndex, this);
        destination->setObjectName(QStringLiteral("sidebarDestination%1").arg(i));
        // The index is captured by value, so each entry reports its own position in the list.
        connect(destination, &QPushButton::clicked, this, [this, i] {
            // The entry's checked state follows the location, not the click.
            setSelectedIndex(_selectedIndex);
            // Runs after the old selection is restored, so a callback that calls setSelectedIndex
            // at once has the last word.
            if (_onSelect)
                _onSelect(i);
        });
        _destinations.append(destination);
        entries->addWidget(destination);
    }
    layout->addLayout(entries);
    // The layout's spacing lies only between entries, so this adds the gap below the last one:
    // three entries get two gaps of 8 px from the spacing and the third from here. The stretch
    // after it pushes the foot to the bottom.
    layout->addSpacing(8);
    layout->addStretch(1);
    _footLayout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(_footLayout);

    // Gives the bar a foot from the start, whatever the watch reports and when.
    showFoot(false);
    zWatch(this, container, restaurantNotifierProvider,
           [this](const ZAsyncValue<std::optional<RestaurantModel>> &state) {
               // Two levels can be empty: the pointer is null when the state offers no value, and
               // the optional is empty when the value is "no restaurant". Both lead to the card.
               const auto *restaurant = state.valueOrNull();
               showFoot(restaurant && restaurant->has_value());
           });
}

void DesktopSidebar::setTabs(const QList<ShellTab> &tabs)
{
    // Updates entries in place and never adds or removes one; the shorter list sets the limit.
    // With four entries, a list of three leaves the fourth as it was, and a fifth tab is ignored.
    for (int i = 0; i < tabs.size() && i < _destinations.size(); ++i)
        _destinations[i]->setTab(tabs[i]);
}

// Stores the index without a range check; one that matches no entry, such as -1, leaves them all
// unselected.
void DesktopSidebar::setSelectedIndex(int index)
{
    _selectedIndex = index;
    for (int i = 0; i < _destinations.size(); ++i)
        _destinations[i]->setSelected(i == index);
}

// Safe to call repeatedly with the same value: the foot is then found and simply shown again.
void DesktopSidebar::showFoot(bool hasRestaurant)
{
    // Each foot is made the first time it shows and kept; the other one is hidden.
    QWidget *&foot = hasRestaurant ? _switcherFoot : _placeholderFoot;
    // foot is a reference to the member pointer, so the assignments below fill _switcherFoot or
    // _placeholderFoot itself, and the next call finds the widget there.
    if (!foot) {
        if (hasRestaurant) {
            foot = new RestaurantSwitcher(_container, false, this);
            foot->setObjectName(QStringLiteral("sidebarRestaurantSwitcher"));
        } else {
            foot = buildPlaceholderCard();
        }
        _footLayout->addWidget(foot);
    }
    // Hidden before the new foot is shown, so the two never take room in the layout together.
    if (QWidget *other = hasRestaurant ? _placeholderFoot : _switcherFoot)
        other->hide();
    foot->show();
}

QWidget *DesktopSidebar::buildPlaceholderCard()
{
    auto *card = new QFrame(this);
    card->setObjectName(QStringLiteral("sidebarRestaurantPlaceholder"));
    ZStyleVariant::set(card, ZStyleVariant::tile);
    auto *layout = new QVBoxLayout(card);
    layout->setContentsMargins(14, 14, 14, 14);
    layout->setSpacing(4);
    // The leading :: picks the application's own tr; inside this class a plain tr would be
    // QObject's.
    auto *title = new QLabel(::tr(ZGeneralStrings::yourRestaurantPlaceholder), card);
    title->setTextFormat(Qt::PlainText);
    title->setObjectName(QStringLiteral("sidebarPlaceholderTitle"));
    ZStyleVariant::setProperty(title, ZStyleVariant::textStyleProperty, "titleSmall");
    ZStyleVariant::setProperty(title, ZStyleVariant::emphasisProperty, "bold");
    auto *subtitle = new QLabel(::tr(ZGeneralStrings::ownerDashboardSidebar), card);
    subtitle->setObjectName(QStringLiteral("sidebarPlaceholderSubtitle"));
    subtitle->setTextFormat(Qt::PlainText);
    ZStyleVariant::setProperty(subtitle, ZStyleVariant::textStyleProperty, "bodySmall");
    ZStyleVariant::setProperty(subtitle, ZStyleVariant::toneProperty, "secondary");
    layout->addWidget(title);
    layout->addWidget(subtitle);
    // Both labels are children of the card the texts are bound to, so the captured pointers last
    // as long as the card.
    ZLocaleState::bindTexts(card, [title, subtitle] {
        title->setText(::tr(ZGeneralStrings::yourRestaurantPlaceholder));
        subtitle->setText(::tr(ZGeneralStrings::ownerDashboardSidebar));
    });
    return card;
}

#include "moc_desktop_sidebar.cpp"
