#pragma once

#include "features/restaurant/domain/restaurant_model.h"
#include "features/restaurant/ui/widgets/restaurant_switcher_sheet.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <optional>

class RestaurantSwitcherPill;
class ZProviderContainer;

// Shows which restaurant the console works on and lets the user switch or add one. With no restaurant it shows
// nothing; with one, a pill with its name ("Your restaurant" when the name is empty) and no label line; with more,
// the current restaurant's name and, unless compact, the label "Restaurant". A click opens the switcher sheet with
// the restaurants (only the one, when there is one) and "Add restaurant". The current restaurant is the listed
// one whose id is selected, else the first. It follows the restaurant list and the selection as they change.
class RestaurantSwitcher : public QWidget {
    Q_OBJECT
public:
    RestaurantSwitcher(ZProviderContainer &container, bool compact, QWidget *parent = nullptr);

    // The restaurant the switcher presents as current: the first of `restaurants` with the selected id, else the
    // first one; none for an empty list.
    static std::optional<RestaurantModel> currentOf(const QList<RestaurantModel> &restaurants,
                                                    const std::optional<QString> &selectedId);

    bool isCompact() const { return _compact; }
    QList<RestaurantModel> restaurants() const { return _restaurants; }
    std::optional<RestaurantModel> current() const { return currentOf(_restaurants, _selectedId); }
    RestaurantSwitcherPill *pill() const { return _pill; }
    // The sheet while it is open.
    RestaurantSwitcherSheet *sheet() const { return _sheet; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    void _refresh();
    void _openMenu();
    void _choose(const QString &id);
    void _addRestaurant();

    ZProviderContainer &_container;
    bool _compact;
    RestaurantSwitcherPill *_pill;
    QPointer<RestaurantSwitcherSheet> _sheet;
    QList<RestaurantModel> _restaurants;
    std::optional<QString> _selectedId;
};
