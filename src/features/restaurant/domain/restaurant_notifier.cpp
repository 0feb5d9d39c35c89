/*
 * Resolves which restaurant is active by combining the restaurant list with the selected id, and
 * creates new ones through those same two providers. build() watches both, so a change of either
 * runs it again. create() lets the list notifier create the row and then selects the new id,
 * because the selection needs an id that exists only after the first step. It publishes the result
 * itself only while this instance is still the current one.
 */
#include "features/restaurant/domain/restaurant_notifier.h"

#include "features/restaurant/domain/restaurant_list_notifier.h"
#include "features/restaurant/domain/selected_restaurant_id_notifier.h"
#include "platform/errors/z_exception.h"
#include "providers/data_providers.h"
#include "utils/app_error.h"
#include "utils/quenlar_logger.h"

const ZAsyncNotifierProvider<RestaurantNotifier> restaurantNotifierProvider{
    QStringLiteral("restaurantNotifierProvider"), {.retry = ZRetry::none()}};

// With the list [A, B], a selected B gives B, while a selected C or no selection gives A. The
// selection is watched only once the list is known to have rows, so a user without restaurants
// gets none without waiting for it.
QCoro::Task<std::optional<RestaurantModel>> RestaurantNotifier::build()
{
    ref().read(loggerProvider)->d(QStringLiteral("RestaurantNotifier.build"));
    QCoro::Task<ZRowList<RestaurantModel>> listTask = ref().watchFuture(restaurantListProvider);
    const QList<RestaurantModel> restaurants = (co_await std::move(listTask)).rows;
    if (restaurants.isEmpty())
        co_return std::nullopt;
    QCoro::Task<std::optional<QString>> selectionTask = ref().watchFuture(selectedRestaurantIdProvider);
    const std::optional<QString> selected = co_await std::move(selectionTask);
    if (selected) {
        for (const RestaurantModel &restaurant : restaurants) {
            if (restaurant.id() == *selected)
                co_return restaurant;
        }
    }
    co_return restaurants.first();
}

QCoro::Task<RestaurantModel> RestaurantNotifier::create(QString name)
{
    const ZOwnerGuard alive = keepAlive();
    // Fetched before the first suspension, because the failure report and the last log line need
    // it when this holder may already have been replaced.
    const auto logger = ref().read(loggerProvider);
    // The selection is made even when this holder was rebuilt meanwhile, while the container is there.
    ZProviderContainer &container = ref().container();
    // Guards the container rather than this holder: after the list's create() resumes, the
    // selection provider may be read only while the container still exists.
    const ZOwnerGuard mounted = container.guard();
    logger->d(QStringLiteral("RestaurantNotifier.create: name=") + name);
    // A handler may not contain co_await, so the exception is carried out of the catch block,
    // reported below and then rethrown.
    std::exception_ptr failure;
    std::optional<RestaurantModel> created;
    try {
        const auto list = container.readNotifier(restaurantListProvider);
        QCoro::Task<RestaurantModel> creating = list->create(name);
        created.emplace(co_await std::move(creating));
        if (!mounted)
            throw ZStateError(QStringLiteral("The provider container was disposed while a restaurant was created."));
        const auto selection = container.readNotifier(selectedRestaurantIdProvider);
        QCoro::Task<void> selecting = selection->select(created->id());
        co_await std::move(selecting);
        // The new list and selection rebuild this holder; an instance that is still current shows it at once.
        if (alive)
            setState(ZAsyncValue<std::optional<RestaurantModel>>::data(*created));
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        const QString context = QStringLiteral("RestaurantNotifier.create failed");
        QCoro::Task<void> reporting = ZAppError::report(*logger, failure, {}, context);
        co_await std::move(reporting);
        std::rethrow_exception(failure);
    }
    logger->d(QStringLiteral("RestaurantNotifier.create: done id=") + created->id());
    co_return RestaurantModel(*created);
}
