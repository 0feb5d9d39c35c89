#pragma once

#include "features/restaurant/domain/restaurant_model.h"
#include "platform/backend/row_list.h"

#include <nlohmann/json.hpp>

#include <QList>
#include <QString>

#include <QCoroTask>

#include <memory>

class QuenlarLogger;
class ZSupabaseDataSource;

// The only code that reads and writes the backend table `restaurants`. The backend decides which rows a user
// sees and may change; nothing here filters by owner. Nothing is caught but unreadable rows of the list: backend
// failures and a written row that RestaurantModel::fromJson rejects reach the caller unchanged.
class ZRestaurantRepository {
public:
    ZRestaurantRepository(std::shared_ptr<ZSupabaseDataSource> dataSource, std::shared_ptr<QuenlarLogger> logger);

    // Every restaurant the backend shows the signed-in user, oldest first. A row that cannot be read is left out and
    // counted.
    QCoro::Task<ZRowList<RestaurantModel>> listRestaurants() const;
    // Inserts {"owner_id": the signed-in user, "name": name}; the name is stored as given. Fails with
    // "Not authenticated" before any request when nobody is signed in.
    QCoro::Task<RestaurantModel> createRestaurant(const QString &name) const;
    // Writes `values` (column keys and values) to the row of `restaurantId`; exactly one row must match.
    QCoro::Task<RestaurantModel> updateRestaurant(const QString &restaurantId,
                                                  const nlohmann::ordered_json &values) const;
    // Removes the restaurant through the backend procedure that also settles its billing; its answer is ignored.
    QCoro::Task<void> deleteRestaurant(const QString &restaurantId) const;

private:
    // The coroutines hold their collaborators by value, so a call outlives the repository object safely.
    static QCoro::Task<ZRowList<RestaurantModel>> _list(std::shared_ptr<ZSupabaseDataSource> dataSource,
                                                        std::shared_ptr<QuenlarLogger> logger);
    static QCoro::Task<RestaurantModel> _create(std::shared_ptr<ZSupabaseDataSource> dataSource,
                                                std::shared_ptr<QuenlarLogger> logger, QString name);
    static QCoro::Task<RestaurantModel> _update(std::shared_ptr<ZSupabaseDataSource> dataSource,
                                                std::shared_ptr<QuenlarLogger> logger, QString restaurantId,
                                                nlohmann::ordered_json values);
    static QCoro::Task<void> _delete(std::shared_ptr<ZSupabaseDataSource> dataSource,
                                     std::shared_ptr<QuenlarLogger> logger, QString restaurantId);

    std::shared_ptr<ZSupabaseDataSource> _dataSource;
    std::shared_ptr<QuenlarLogger> _logger;
};
