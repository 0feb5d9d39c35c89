#pragma once

#include "features/restaurant/domain/restaurant_model.h"
#include "platform/backend/row_list.h"
#include "platform/state/async_value.h"
#include "ui/widgets/keyed_rows.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

class QLabel;
class QVBoxLayout;
class RestaurantListTile;
class SettingsAsyncContent;
class SettingsSectionCard;
class ZButton;
class ZProviderContainer;
class ZSkippedRowsNotice;

// The owner's restaurants, oldest first: a tap selects one (the other pages follow at once), the edit button
// renames it, the delete button (only with two or more restaurants) deletes it after a confirmation that says
// what goes with it, and "Add restaurant" runs the shared creation flow. Under the list, how many restaurants could
// not be read. Deleting the selected restaurant selects
// the oldest remaining one. An empty list shows "No restaurant" and no add button.
// Object names: "restaurantsList", "restaurantsEmpty", "restaurantsAddButton"; the tiles' own.
class RestaurantsSection : public QWidget {
    Q_OBJECT
public:
    explicit RestaurantsSection(ZProviderContainer &container, QWidget *parent = nullptr);

    QList<RestaurantListTile *> tiles() const { return _tiles.widgets(); }

private:
    void _applyTexts();
    void _refresh();
    void _select(const RestaurantModel &restaurant);
    bool _isSelected(const RestaurantModel &restaurant) const;
    bool _canDelete() const;
    RestaurantListTile *_makeTile(const RestaurantModel &restaurant);
    QCoro::Task<void> _rename(RestaurantModel restaurant);
    QCoro::Task<void> _delete(RestaurantModel restaurant);

    ZProviderContainer &_container;
    SettingsSectionCard *_card;
    SettingsAsyncContent *_content;
    QWidget *_listBox;
    QVBoxLayout *_list;
    QLabel *_empty;
    ZSkippedRowsNotice *_skipped;
    ZButton *_addButton;
    // One tile per restaurant id, kept while the restaurant is listed.
    ZKeyedRows<RestaurantModel, RestaurantListTile> _tiles;
    ZAsyncValue<ZRowList<RestaurantModel>> _restaurants;
    std::optional<QString> _selectedId;
};
