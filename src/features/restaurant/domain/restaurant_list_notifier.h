#pragma once

#include "features/restaurant/domain/restaurant_model.h"
#include "platform/backend/row_list.h"
#include "platform/state/async_notifier.h"
#include "platform/state/async_notifier_provider.h"
#include "platform/state/provider.h"

#include <nlohmann/json.hpp>

#include <QList>
#include <QString>

#include <QCoroTask>

#include <chrono>

// The signed-in user's restaurants, oldest first; empty while nobody is signed in. A restaurant row that cannot be
// read is left out and counted (the list's `skipped`, of the last load; a change in place keeps it). Rebuilt when the
// signed-in state changes. A failed load stays an error until the provider is invalidated (no automatic retry).
//
// The three changes rethrow the repository's failure unchanged and then leave the state alone; a rename that finds
// the restaurant gone (isMissingRowFailure) reads the list and the selection again first. After a change
// the list is updated in place when it shows loaded data; when it is still loading, has failed or was rebuilt
// meanwhile, it is reloaded instead, so it never shows the changed restaurant without the others.
class RestaurantListNotifier : public ZAsyncNotifier<ZRowList<RestaurantModel>> {
public:
    QCoro::Task<ZRowList<RestaurantModel>> build() override;

    // Creates the restaurant (its name as given) and appends it to the list.
    QCoro::Task<RestaurantModel> create(QString name);
    // Writes `values` to the restaurant and replaces every entry with its id by the result, in place.
    QCoro::Task<RestaurantModel> updateRestaurant(QString restaurantId, nlohmann::ordered_json values);
    // Deletes the restaurant and drops every entry with its id.
    QCoro::Task<void> delete_(QString restaurantId);

private:
    // Publishes `change` of the loaded list, or reloads the list when there is no loaded list to change.
    template <typename Change>
    void _applyToList(Change change);
};

extern const ZAsyncNotifierProvider<RestaurantListNotifier> restaurantListProvider;
// The limit of the list's load; zero or less means 15 seconds.
extern const ZProvider<std::chrono::milliseconds> restaurantBootstrapTimeoutProvider;
