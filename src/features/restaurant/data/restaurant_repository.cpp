/*
 * Reads, inserts, updates and deletes restaurants through the Supabase client. The public methods
 * only pass their arguments and copies of the two shared pointers to static coroutines, which
 * build the request, await it and turn the answered rows into RestaurantModel. Deletion differs:
 * it calls a backend procedure and yields no row. Within each coroutine the query is complete
 * before its task is made, and the task is stored in a local before it is awaited.
 */
#include "features/restaurant/data/restaurant_repository.h"

#include "data/supabase/supabase_data_source.h"
#include "platform/backend/backend_client.h"
#include "platform/backend/paged_read.h"
#include "platform/errors/z_exception.h"
#include "providers/data_providers.h"
#include "utils/quenlar_logger.h"

// Watches its two sources, so a new data source or logger leads to a new repository; calls already
// running keep the pointers they were given.
const ZProvider<std::shared_ptr<ZRestaurantRepository>> restaurantRepositoryProvider{
    QStringLiteral("restaurantRepositoryProvider"), [](ZRef &ref) {
        return std::make_shared<ZRestaurantRepository>(ref.watch(supabaseDataSourceProvider),
                                                       ref.watch(loggerProvider));
    }};

namespace {

const QString kTable = QStringLiteral("restaurants");

} // namespace

ZRestaurantRepository::ZRestaurantRepository(std::shared_ptr<ZSupabaseDataSource> dataSource,
                                             std::shared_ptr<QuenlarLogger> logger)
    : _dataSource(std::move(dataSource)), _logger(std::move(logger))
{}

QCoro::Task<ZRowList<RestaurantModel>> ZRestaurantRepository::listRestaurants() const
{
    return _list(_dataSource, _logger);
}

QCoro::Task<ZRowList<RestaurantModel>> ZRestaurantRepository::_list(std::shared_ptr<ZSupabaseDataSource> dataSource,
                                                                    std::shared_ptr<QuenlarLogger> logger)
{
    logger->d(QStringLiteral("ZRestaurantRepository.listRestaurants"));
    // Requests and their tasks are locals: GCC 12 destroys some temporaries of a co_await expression twice.
    ZPostgrestQueryBuilder query = dataSource->client().from(kTable);
    // The id breaks ties: rows with the same created_at would otherwise have no fixed order and
    // could trade places between requests. Rows without created_at come last.
    query.select()
        .order(QStringLiteral("created_at"), ZSortDirection::ascending, ZNullsPlacement::nullsLast)
        .order(QStringLiteral("id"));
    QCoro::Task<ZRowList<RestaurantModel>> request =
        ZPagedRead::readList<RestaurantModel>(std::move(query), QStringLiteral("ZRestaurantRepository.listRestaurants"),
                                              [](const nlohmann::json &row) { return RestaurantModel::fromJson(row); });
    ZRowList<RestaurantModel> restaurants = co_await std::move(request);
    logger->d(QStringLiteral("ZRestaurantRepository.listRestaurants: ") + QString::number(restaurants.rows.size())
              + QStringLiteral(" restaurants"));
    // Of ten rows with one unreadable, the line above logs 9 restaurants and this one skipped=1.
    if (restaurants.skipped > 0)
        logger->w(QStringLiteral("ZRestaurantRepository.listRestaurants: skipped=")
                  + QString::number(restaurants.skipped));
    co_return restaurants;
}

QCoro::Task<RestaurantModel> ZRestaurantRepository::createRestaurant(const QString &name) const
{
    // _create takes the name by value, so its coroutine frame owns a copy and the caller's string
    // may be gone while the request is pending.
    return _create(_dataSource, _logger, name);
}

QCoro::Task<RestaurantModel> ZRestaurantRepository::_create(std::shared_ptr<ZSupabaseDataSource> dataSource,
                                                            std::shared_ptr<QuenlarLogger> logger, QString name)
{
    logger->d(QStringLiteral("ZRestaurantRepository.createRestaurant: name=") + name);
    // The row needs an owner, so this comes first. The exception surfaces where the caller awaits
    // the task.
    const std::optional<QString> userId = dataSource->currentUserId();
    if (!userId) {
        logger->w(QStringLiteral("ZRestaurantRepository.createRestaurant: nobody is signed in"));
        throw ZException(QStringLiteral("Not authenticated"));
    }
    nlohmann::ordered_json row = nlohmann::ordered_json::object();
    row["owner_id"] = userId->toStdString();
    row["name"] = name.toStdString();
    ZPostgrestQueryBuilder query = dataSource->client().from(kTable);
    // select() asks for the inserted row back, which is where the id comes from: the insert sends
    // only owner_id and name.
    query.insert(row).select();
    QCoro::Task<nlohmann::json> request = query.single();
    const nlohmann::json stored = co_await std::move(request);
    RestaurantModel created = RestaurantModel::fromJson(stored);
    logger->d(QStringLiteral("ZRestaurantRepository.createRestaurant: id=") + created.id());
    co_return created;
}

QCoro::Task<RestaurantModel> ZRestaurantRepository::updateRestaurant(const QString &restaurantId,
                                                                     const nlohmann::ordered_json &values) const
{
    return _update(_dataSource, _logger, restaurantId, values);
}

QCoro::Task<RestaurantModel> ZRestaurantRepository::_update(std::shared_ptr<ZSupabaseDataSource> dataSource,
                                                            std::shared_ptr<QuenlarLogger> logger, QString restaurantId,
                                                            nlohmann::ordered_json values)
{
    ZPostgrestQueryBuilder query = dataSource->client().from(kTable);
    // The id filter must be on the query before it is sent, as it alone limits the update to one
    // restaurant.
    query.update(values).eq(QStringLiteral("id"), restaurantId).select();
    QCoro::Task<nlohmann::json> request = query.single();
    const nlohmann::json stored = co_await std::move(request);
    // The change is already stored when this runs, so an exception from fromJson reports a failure
    // although the row was written.
    RestaurantModel updated = RestaurantModel::fromJson(stored);
    logger->d(QStringLiteral("ZRestaurantRepository.updateRestaurant: done id=") + updated.id());
    co_return updated;
}

QCoro::Task<void> ZRestaurantRepository::deleteRestaurant(const QString &restaurantId) const
{
    return _delete(_dataSource, _logger, restaurantId);
}

QCoro::Task<void> ZRestaurantRepository::_delete(std::shared_ptr<ZSupabaseDataSource> dataSource,
                                                 std::shared_ptr<QuenlarLogger> logger, QString restaurantId)
{
    logger->d(QStringLiteral("ZRestaurantRepository.deleteRestaurant: id=") + restaurantId);
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    // The key is the name of the procedure's parameter, so it must change together with the
    // backend.
    params["p_restaurant_id"] = restaurantId.toStdString();
    QCoro::Task<nlohmann::json> call =
        dataSource->client().rpc(QStringLiteral("delete_restaurant_with_billing_reconcile"), params);
    // Awaited for completion and failure alone; the line below is logged only when the call
    // succeeded.
    co_await std::move(call);
    logger->d(QStringLiteral("ZRestaurantRepository.deleteRestaurant: done"));
}
