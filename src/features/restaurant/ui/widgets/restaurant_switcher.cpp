/*
 * Keeps a local copy of the restaurant list and the selected id, and derives the current
 * restaurant from the two on demand. Provider changes flow one way: a watch updates the copy, then
 * _refresh() updates the pill. User actions go the other way, from the pill to the sheet and from
 * the sheet's signals to coroutines. Those do not touch the local copy; their effect comes back
 * through the watched providers.
 */
#include "features/restaurant/ui/widgets/restaurant_switcher.h"

#include "features/restaurant/domain/restaurant_list_notifier.h"
#include "features/restaurant/domain/restaurant_notifier.h"
#include "features/restaurant/domain/selected_restaurant_id_notifier.h"
#include "features/restaurant/ui/locale/restaurant_strings.h"
#include "features/restaurant/ui/widgets/add_restaurant_flow.h"
#include "features/restaurant/ui/widgets/restaurant_choice.h"
#include "features/restaurant/ui/widgets/restaurant_switcher_pill.h"
#include "features/restaurant/ui/widgets/restaurant_switcher_sheet.h"
#include "platform/async/fire_and_forget.h"
#include "platform/state/provider_container.h"
#include "platform/state/watch.h"
#include "platform/text/display_text.h"
#include "ui/locale/locale_state.h"
#include "ui/locale/strings/general_strings.h"

#include <QVBoxLayout>

namespace {

QCoro::Task<void> addRestaurant(QPointer<QWidget> context, ZProviderContainer *container)
{
    // The flow takes a raw pointer, so a widget that is already gone has to be caught here.
    if (!context)
        co_return;
    // The returned restaurant is dropped, as the switcher learns of it through its watches.
    co_await runAddRestaurantFlow(context, *container);
}

} // namespace

RestaurantSwitcher::RestaurantSwitcher(ZProviderContainer &container, bool compact, QWidget *parent)
    : QWidget(parent), _container(container), _compact(compact), _pill(new RestaurantSwitcherPill(compact, this))
{
    setObjectName(QStringLiteral("restaurantSwitcher"));
    _pill->setObjectName(QStringLiteral("restaurantSwitcherPill"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_pill);
    connect(_pill, &QAbstractButton::clicked, this, &RestaurantSwitcher::_openMenu);

    // The old rows are cleared first, so a state without a value leaves the list empty and hides
    // the pill instead of showing stale names.
    zWatch(this, _container, restaurantListProvider, [this](const auto &state) {
        _restaurants.clear();
        if (const auto *list = state.valueOrNull()) {
            for (const RestaurantModel &restaurant : list->rows)
                _restaurants.append(restaurant);
        }
        _refresh();
    });
    // List and selection may arrive in either order; each one refreshes, and until an id is known
    // the first restaurant counts as current.
    zWatch(this, _container, selectedRestaurantIdProvider, [this](const auto &state) {
        _selectedId.reset();
        if (const auto *id = state.valueOrNull())
            _selectedId = *id;
        _refresh();
    });
    // _refresh() also sets translated texts, the placeholder name and the label, so it is bound to
    // the locale too.
    ZLocaleState::bindTexts(this, [this] { _refresh(); });
}

std::optional<RestaurantModel> RestaurantSwitcher::currentOf(const QList<RestaurantModel> &restaurants,
                                                             const std::optional<QString> &selectedId)
{
    if (restaurants.isEmpty())
        return std::nullopt;
    // With restaurants A, B, C and the id of B the result is B; with an id that is not listed,
    // such as one just deleted, it falls through to A.
    if (selectedId) {
        for (const RestaurantModel &restaurant : restaurants) {
            if (restaurant.id() == *selectedId)
                return restaurant;
        }
    }
    return restaurants.first();
}

// Without restaurants both size hints are zero, so the hidden pill leaves no gap in the
// surrounding layout.
QSize RestaurantSwitcher::sizeHint() const { return _restaurants.isEmpty() ? QSize(0, 0) : QWidget::sizeHint(); }

QSize RestaurantSwitcher::minimumSizeHint() const
{
    return _restaurants.isEmpty() ? QSize(0, 0) : QWidget::minimumSizeHint();
}

void RestaurantSwitcher::_refresh()
{
    const std::optional<RestaurantModel> current = this->current();
    _pill->setVisible(current.has_value());
    if (current) {
        const QString name = displayText(current->name(), ::tr(ZGeneralStrings::yourRestaurantPlaceholder));
        if (_restaurants.size() == 1)
            _pill->setContent(name, {});
        else
            _pill->setContent(name, _compact ? QString() : ::tr(ZRestaurantStrings::switcherLabel));
    }
    // The hints depend on whether the list is empty, so the parent layout has to ask for them
    // again.
    updateGeometry();
}

void RestaurantSwitcher::_openMenu()
{
    const std::optional<RestaurantModel> current = this->current();
    // _sheet stays set until Qt has deleted the sheet, so clicks while one is open or closing do
    // not create a second.
    if (!current || _sheet)
        return;
    const QList<RestaurantModel> listed = _restaurants.size() == 1 ? QList<RestaurantModel>{*current} : _restaurants;
    // The top-level window is the parent, so the sheet can cover all of it and not just the
    // switcher's area.
    _sheet = new RestaurantSwitcherSheet(window(), listed, current->id());
    connect(_sheet, &RestaurantSwitcherSheet::restaurantChosen, this, &RestaurantSwitcher::_choose);
    connect(_sheet, &RestaurantSwitcherSheet::addRestaurantChosen, this, &RestaurantSwitcher::_addRestaurant);
    _sheet->open();
}

void RestaurantSwitcher::_choose(const QString &id)
{
    const std::optional<RestaurantModel> current = this->current();
    if (current && current->id() == id)
        return;
    // The coroutine takes the id by value, so it may outlive the signal argument that `id` refers
    // to.
    fireAndForget(chooseRestaurant(QPointer<QWidget>(this), _container, id),
                  QStringLiteral("RestaurantSwitcher.select"));
}

void RestaurantSwitcher::_addRestaurant()
{
    // The signal only arrives while the switcher exists: it is its receiver.
    fireAndForget(addRestaurant(QPointer<QWidget>(this), &_container), QStringLiteral("RestaurantSwitcher.add"));
}

#include "moc_restaurant_switcher.cpp"
