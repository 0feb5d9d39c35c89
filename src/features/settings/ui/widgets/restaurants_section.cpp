/*
 * Lists the restaurants as tiles and runs selecting, renaming, deleting and adding. The list and
 * the selected id arrive through two watches, are stored in members, and `_refresh` brings the
 * tiles in line with them. Actions go the other way: a tile's signal starts a coroutine that asks
 * the user where needed and calls a notifier. They do not edit the tiles themselves; a result
 * becomes visible when the watched providers report it.
 */
#include "features/settings/ui/widgets/restaurants_section.h"

#include "features/restaurant/domain/restaurant_list_notifier.h"
#include "features/restaurant/domain/selected_restaurant_id_notifier.h"
#include "features/restaurant/ui/locale/restaurant_strings.h"
#include "features/restaurant/ui/widgets/add_restaurant_flow.h"
#include "features/restaurant/ui/widgets/restaurant_choice.h"
#include "features/settings/ui/locale/settings_strings.h"
#include "features/settings/ui/widgets/edit_restaurant_name_dialog.h"
#include "features/settings/ui/widgets/restaurant_list_tile.h"
#include "features/settings/ui/widgets/settings_async_content.h"
#include "features/settings/ui/widgets/settings_section_card.h"
#include "platform/async/fire_and_forget.h"
#include "platform/async/owner_guard.h"
#include "platform/errors/missing_row_failure.h"
#include "platform/state/provider_container.h"
#include "platform/state/watch.h"
#include "providers/data_providers.h"
#include "ui/design/colors.h"
#include "ui/design/icons.h"
#include "ui/design/style_variant.h"
#include "ui/locale/locale_state.h"
#include "ui/widgets/button.h"
#include "ui/widgets/confirm_dialog.h"
#include "ui/widgets/page_action.h"
#include "ui/widgets/skipped_rows_notice.h"
#include "utils/quenlar_logger.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// Waits for a change of a restaurant; one that found the restaurant gone (deleted by another console, the list is
// read again) raises `gone` instead of failing.
QCoro::Task<void> goneOrFailed(QCoro::Task<RestaurantModel> change, std::shared_ptr<bool> gone)
{
    // The restaurant returned by the change is dropped, as the page takes its data from the
    // watched list. Failures of another kind are rethrown unchanged for the page action to handle.
    try {
        co_await std::move(change);
    } catch (...) {
        if (!isMissingRowFailure(std::current_exception()))
            throw;
        *gone = true;
    }
}

// The context becomes null when its widget is destroyed, and the task then ends with nothing done.
// `container` is dereferenced unchecked, so it must not be null.
QCoro::Task<void> addRestaurant(QPointer<QWidget> context, ZProviderContainer *container)
{
    if (context)
        co_await runAddRestaurantFlow(context, *container);
}

// Built anew for each question, so the texts are in the language current at that moment.
ZConfirmDialog::Options deleteConfirmation()
{
    ZConfirmDialog::Options options;
    options.title = ::tr(ZRestaurantStrings::deleteRestaurantConfirmTitle);
    options.paragraphs = QStringList{::tr(ZRestaurantStrings::deleteRestaurantConfirmBody)};
    options.confirmLabel = ::tr(ZRestaurantStrings::deleteConfirmButton);
    options.destructive = true;
    options.confirmObjectName = QStringLiteral("deleteRestaurantConfirmButton");
    return options;
}

QString deleteFailureContext() { return QStringLiteral("settings: delete restaurant failed"); }

// Deletes the restaurant and, when it was the selected one, selects the first that remains.
QCoro::Task<void> deleteAndReselect(ZProviderContainer &container, QString restaurantId, bool wasSelected)
{
    const auto list = container.readNotifier(restaurantListProvider);
    // If this throws, the rest is skipped and the selection is left as it was.
    co_await list->delete_(restaurantId);
    if (wasSelected) {
        // Read after the deletion has finished, because an earlier read could still have the
        // deleted restaurant in first place. With A, B and C listed and A deleted while selected,
        // B is selected. A list that is empty, loading or failed leads to no new selection.
        const auto remaining = container.read(restaurantListProvider);
        if (remaining.isData() && !remaining.value().rows.isEmpty()) {
            const auto selection = container.readNotifier(selectedRestaurantIdProvider);
            co_await selection->select(remaining.value().rows.first().id());
        }
    }
}

} // namespace

// `_list` is built from `_listBox`, and `_tiles` from `_list`. Members are initialised in the
// order of their declaration in the class, so these three must stay declared in that order.
RestaurantsSection::RestaurantsSection(ZProviderContainer &container, QWidget *parent)
    : QWidget(parent), _container(container), _card(new SettingsSectionCard), _listBox(new QWidget),
      _list(new QVBoxLayout(_listBox)), _empty(new QLabel), _skipped(new ZSkippedRowsNotice),
      _addButton(new ZButton({}, ZButton::Variant::outlined)),
      _tiles(
          _list, [](const RestaurantModel &restaurant) { return restaurant.id(); },
          [this](const RestaurantModel &restaurant) { return _makeTile(restaurant); },
          [this](RestaurantListTile *tile, const RestaurantModel &restaurant) {
              // Selection and permission to delete are worked out again for existing tiles as
              // well: adding a second restaurant, for instance, gives the first one its delete
              // button.
              tile->showRestaurant(restaurant, _isSelected(restaurant), _canDelete());
          })
{
    setObjectName(QStringLiteral("restaurantsSection"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_card);

    auto *data = new QWidget;
    auto *column = new QVBoxLayout(data);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    _listBox->setObjectName(QStringLiteral("restaurantsList"));
    _list->setContentsMargins(0, 0, 0, 0);
    _list->setSpacing(10);
    column->addWidget(_listBox);
    _skipped->setContentsMargins(0, 12, 0, 0);
    column->addWidget(_skipped);
    column->addSpacing(14);
    _addButton->setObjectName(QStringLiteral("restaurantsAddButton"));
    _addButton->setIconSize(QSize(20, 20));
    connect(_addButton, &QPushButton::clicked, this, [this] {
        // The flow receives a guarded pointer and the container instead of running as a member, so
        // it does not depend on this section's fields while it waits.
        fireAndForget(addRestaurant(this, &_container), QStringLiteral("RestaurantsSection.addRestaurant"));
    });
    column->addWidget(_addButton);
    _empty->setObjectName(QStringLiteral("restaurantsEmpty"));
    _empty->setTextFormat(Qt::PlainText);
    _empty->setContentsMargins(0, 12, 0, 12);
    ZStyleVariant::setProperty(_empty, ZStyleVariant::textStyleProperty, "bodyMedium");
    ZStyleVariant::setProperty(_empty, ZStyleVariant::toneProperty, "secondary");
    column->addWidget(_empty);
    // The list, the notice, the add button and the empty text all lie inside `data`, so loading or
    // a failure hides them together. `_refresh` needs `_content`, hence its creation before the
    // watches.
    _content = new SettingsAsyncContent(data);
    _card->setContent(_content);

    ZLocaleState::bindTexts(this, [this] { _applyTexts(); });
    zWatch(this, _container, restaurantListProvider, [this](const ZAsyncValue<ZRowList<RestaurantModel>> &restaurants) {
        _restaurants = restaurants;
        _refresh();
    });
    zWatch(this, _container, selectedRestaurantIdProvider, [this](const ZAsyncValue<std::optional<QString>> &selected) {
        // A selection that is loading or has failed counts as none, so no tile is tinted until an
        // id is known.
        _selectedId = selected.isData() ? selected.value() : std::nullopt;
        _refresh();
    });
}

void RestaurantsSection::_applyTexts()
{
    _card->setTexts(::tr(ZRestaurantStrings::restaurantsSectionTitle),
                    ::tr(ZRestaurantStrings::restaurantsSectionSubtitle));
    _addButton->setText(::tr(ZRestaurantStrings::addRestaurant));
    _addButton->setIcon(ZIcons::icon(QStringLiteral("add"), ZColors::primary(this)));
    _empty->setText(::tr(ZSettingsStrings::noRestaurant));
}

// Runs for a change of the list and of the selection alike. While the list is loading without a
// value or has failed, it stops before reading the value and leaves the existing tiles as they
// are, ready to be shown again.
void RestaurantsSection::_refresh()
{
    if (_content->follow(_restaurants) != SettingsAsyncContent::Shown::data)
        return;
    const QList<RestaurantModel> &restaurants = _restaurants.value().rows;
    _empty->setVisible(restaurants.isEmpty());
    _listBox->setVisible(!restaurants.isEmpty());
    _addButton->setVisible(!restaurants.isEmpty());
    // Set for an empty list too: with no readable restaurant and two skipped rows, the empty text
    // is shown and the notice receives 2.
    _skipped->setCount(_restaurants.value().skipped);
    _tiles.show(restaurants);
}

bool RestaurantsSection::_isSelected(const RestaurantModel &restaurant) const
{
    return _selectedId && *_selectedId == restaurant.id();
}

// Only rows that could be read are counted: two give true, while one readable and one skipped row
// give false.
bool RestaurantsSection::_canDelete() const { return _restaurants.isData() && _restaurants.value().rows.size() >= 2; }

// Called by `_tiles` for an id that has no tile yet. The lambdas capture the tile, which is also
// the sender, so the connections end with it.
RestaurantListTile *RestaurantsSection::_makeTile(const RestaurantModel &restaurant)
{
    auto *tile = new RestaurantListTile(restaurant, _isSelected(restaurant), _canDelete());
    // The tile shows the restaurant as last read: its actions take that one.
    connect(tile, &RestaurantListTile::clicked, this, [this, tile] { _select(tile->restaurant()); });
    connect(tile, &RestaurantListTile::editRequested, this,
            [this, tile] { fireAndForget(_rename(tile->restaurant()), QStringLiteral("RestaurantsSection._rename")); });
    connect(tile, &RestaurantListTile::deleteRequested, this,
            [this, tile] { fireAndForget(_delete(tile->restaurant()), QStringLiteral("RestaurantsSection._delete")); });
    return tile;
}

// `_selectedId` is not set here; the tint moves when the watch on the selected id reports the
// change.
void RestaurantsSection::_select(const RestaurantModel &restaurant)
{
    fireAndForget(chooseRestaurant(QPointer<QWidget>(this), _container, restaurant.id()),
                  QStringLiteral("RestaurantsSection._select"));
}

// The restaurant is taken by value because the coroutine outlives the click: while the dialog is
// open, the tile may be given newer data or be destroyed.
QCoro::Task<void> RestaurantsSection::_rename(RestaurantModel restaurant)
{
    const ZOwnerGuard alive(this);
    ZProviderContainer &container = _container;
    const std::optional<QString> name = co_await EditRestaurantNameDialog::ask(this, container, restaurant.name());
    // Only the stored name is trimmed for the comparison, so "Roma" entered for a stored " Roma "
    // counts as unchanged and writes nothing.
    if (!alive || !name || *name == restaurant.name().trimmed())
        co_return;
    const auto notifier = container.readNotifier(restaurantListProvider);
    nlohmann::ordered_json values;
    // Only the name is put into the change. toStdString gives UTF-8, the encoding the JSON library
    // expects.
    values["name"] = name->toStdString();
    const auto gone = std::make_shared<bool>(false);
    auto acting = runPageAction({.page = this,
                                 .container = &container,
                                 .fallback = ::tr(ZSettingsStrings::restaurantNameUpdateFailed),
                                 .keepAlive = notifier},
                                goneOrFailed(notifier->updateRestaurant(restaurant.id(), std::move(values)), gone));
    co_await std::move(acting);
    // `goneOrFailed` ends normally for a missing restaurant, so the page action sees no failure
    // and the flag decides about this notice. `alive` comes first because the section serves as
    // the toast's context.
    if (alive && *gone)
        container.read(messageToastProvider)->showError(this, ::tr(ZRestaurantStrings::restaurantGone));
}

// Takes its own copy of the restaurant for the same reason as `_rename`, and ends without a change
// when the question is declined or the section has gone.
QCoro::Task<void> RestaurantsSection::_delete(RestaurantModel restaurant)
{
    const ZOwnerGuard alive(this);
    ZProviderContainer &container = _container;
    ZConfirmDialog::Options options = deleteConfirmation();
    const bool confirmed = co_await ZConfirmDialog::ask(this, std::move(options));
    if (!alive || !confirmed)
        co_return;
    // Read after the confirmation, since the selection may change while the dialog is open, and
    // before the deletion starts. A selection without an id compares unequal, so nothing is
    // reselected then.
    const auto selected = container.read(selectedRestaurantIdProvider);
    const bool wasSelected = selected.isData() && selected.value() == restaurant.id();
    // Once the deletion has started it runs to its end, with the reselection and the report, also when the page
    // was left meanwhile.
    auto acting = runPageAction({.page = this,
                                 .container = &container,
                                 .reportContext = deleteFailureContext(),
                                 .fallback = ::tr(ZRestaurantStrings::deleteFailed)},
                                deleteAndReselect(container, restaurant.id(), wasSelected));
    co_await std::move(acting);
}

#include "moc_restaurants_section.cpp"
