#pragma once

#include "features/restaurant/domain/restaurant_model.h"
#include "platform/state/async_notifier.h"
#include "platform/state/async_notifier_provider.h"

#include <QString>

#include <QCoroTask>

#include <optional>

// The active restaurant, which every page keys on: the selected one, else the oldest, and none when the user
// has no restaurant. Rebuilt when the list or the selection changes; a failure of either is its error, kept until
// it is invalidated (no automatic retry).
class RestaurantNotifier : public ZAsyncNotifier<std::optional<RestaurantModel>> {
public:
    QCoro::Task<std::optional<RestaurantModel>> build() override;

    // Creates the restaurant through the list, selects it and makes it the active one. A failure is reported
    // under "RestaurantNotifier.create failed" and rethrown.
    QCoro::Task<RestaurantModel> create(QString name);
};

extern const ZAsyncNotifierProvider<RestaurantNotifier> restaurantNotifierProvider;
