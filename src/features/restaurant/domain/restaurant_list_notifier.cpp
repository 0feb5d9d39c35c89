/*
 * Loads the restaurant list for the signed-in user and keeps it in step with the changes made
 * through it. build() watches the sign-in state and bounds the repository's read with a timeout.
 * The three changes share one course: take the guards and the repository before suspending, await
 * the backend, then touch the state. A live notifier goes through _applyToList; one that was
 * rebuilt only invalidates the provider, and with the container gone the list is left alone.
 */
#include "features/restaurant/domain/restaurant_list_notifier.h"

#include "features/authentication/domain/auth_notifier.h"
#include "features/restaurant/data/restaurant_repository.h"
#include "features/restaurant/domain/selected_restaurant_id_notifier.h"
#include "platform/async/with_timeout.h"
#include "platform/errors/missing_row_failure.h"
#include "providers/data_providers.h"
#include "utils/quenlar_logger.h"

namespace {

constexpr std::chrono::milliseconds kDefaultBootstrapTimeout = std::chrono::seconds(15);

} // namespace

const ZAsyncNotifierProvider<RestaurantListNotifier> restaurantListProvider{QStringLiteral("restaurantListProvider"),
                                                                            {.retry = ZRetry::none()}};

const ZProvider<std::chrono::milliseconds> restaurantBootstrapTimeoutProvider{
    QStringLiteral("restaurantBootstrapTimeoutProvider"), [](ZRef &) { return kDefaultBootstrapTimeout; }};

QCoro::Task<ZRowList<RestaurantModel>> RestaurantListNotifier::build()
{
    const auto logger = ref().read(loggerProvider);
    logger->d(QStringLiteral("RestaurantListNotifier.build"));
    // The only watched provider here: logger, repository and timeout are just read, so a change of
    // them does not reload the list.
    const ZAuthState auth = ref().watch(authNotifierProvider);
    if (auth != ZAuthState::authenticated)
        co_return ZRowList<RestaurantModel>();
    const auto repository = ref().read(restaurantRepositoryProvider);
    std::chrono::milliseconds timeout = ref().read(restaurantBootstrapTimeoutProvider);
    // A provided 0 ms thus becomes 15000 ms instead of a load that times out at once.
    if (timeout <= std::chrono::milliseconds::zero())
        timeout = kDefaultBootstrapTimeout;
    QCoro::Task<ZRowList<RestaurantModel>> request = repository->listRestaurants();
    QCoro::Task<ZRowList<RestaurantModel>> bounded =
        withTimeout(std::move(request), timeout, QStringLiteral("Loading restaurants timed out"));
    co_return co_await std::move(bounded);
}

template <typename Change>
void RestaurantListNotifier::_applyToList(Change change)
{
    if (isAlive()) {
        const ZAsyncValue<ZRowList<RestaurantModel>> current = state();
        if (current.isData()) {
            // Works on a copy, so the published value stays as it was until setState. The copy
            // brings `skipped` along: with 3 rows and skipped 1, an append publishes 4 rows and
            // still skipped 1.
            ZRowList<RestaurantModel> next = *current.valueOrNull();
            change(next.rows);
            setState(ZAsyncValue<ZRowList<RestaurantModel>>::data(std::move(next)));
            return;
        }
    }
    // No loaded list to change (still loading, failed, or rebuilt while the change ran): a list of the changed
    // entry alone would hide the others, so load them all again.
    ref().invalidate(restaurantListProvider);
}

QCoro::Task<RestaurantModel> RestaurantListNotifier::create(QString name)
{
    // Both guards are taken before the co_await: afterwards this notifier may be gone, and they
    // tell whether it or the container can still be used.
    const ZOwnerGuard alive = keepAlive();
    // A change whose holder was rebuilt meanwhile still reloads the list, while the container is there.
    ZProviderContainer &container = ref().container();
    const ZOwnerGuard mounted = container.guard();
    const auto repository = ref().read(restaurantRepositoryProvider);
    QCoro::Task<RestaurantModel> request = repository->createRestaurant(name);
    // A failure leaves the coroutine here, before the list is touched. On success the new entry
    // goes to the end, in keeping with the oldest-first order.
    RestaurantModel created = co_await std::move(request);
    if (alive)
        _applyToList([&](QList<RestaurantModel> &list) { list.append(created); });
    else if (mounted)
        container.invalidate(restaurantListProvider);
    co_return RestaurantModel(created);
}

QCoro::Task<RestaurantModel> RestaurantListNotifier::updateRestaurant(QString restaurantId,
                                                                      nlohmann::ordered_json values)
{
    const ZOwnerGuard alive = keepAlive();
    // A change whose holder was rebuilt meanwhile still reloads the list, while the container is there.
    ZProviderContainer &container = ref().container();
    const ZOwnerGuard mounted = container.guard();
    const auto repository = ref().read(restaurantRepositoryProvider);
    // Empty until the backend has answered; it is read only after the rethrow below has ruled out
    // a failure.
    std::optional<RestaurantModel> answered;
    std::exception_ptr failure;
    try {
        QCoro::Task<RestaurantModel> request = repository->updateRestaurant(restaurantId, values);
        answered.emplace(co_await std::move(request));
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        // Deleted meanwhile (by another console of the owner): the list and the selection are read again.
        if (isMissingRowFailure(failure) && mounted) {
            // The selection may name the restaurant that is gone, so it is read again along with
            // the list.
            container.invalidate(restaurantListProvider);
            container.invalidate(selectedRestaurantIdProvider);
        }
        // Failures other than a missing row get here without touching the list.
        std::rethrow_exception(failure);
    }
    const RestaurantModel updated = *answered;
    if (alive) {
        _applyToList([&](QList<RestaurantModel> &list) {
            for (RestaurantModel &entry : list) {
                // Compares with the id asked for, not with updated.id(). Without a match the list
                // is published with the same entries.
                if (entry.id() == restaurantId)
                    entry = updated;
            }
        });
    } else if (mounted) {
        container.invalidate(restaurantListProvider);
    }
    co_return RestaurantModel(updated);
}

QCoro::Task<void> RestaurantListNotifier::delete_(QString restaurantId)
{
    const ZOwnerGuard alive = keepAlive();
    // A change whose holder was rebuilt meanwhile still reloads the list, while the container is there.
    ZProviderContainer &container = ref().container();
    const ZOwnerGuard mounted = container.guard();
    const auto repository = ref().read(restaurantRepositoryProvider);
    QCoro::Task<void> request = repository->deleteRestaurant(restaurantId);
    // Throws when the deletion fails, so the restaurant then stays in the list.
    co_await std::move(request);
    if (alive)
        _applyToList([&](QList<RestaurantModel> &list) {
            list.removeIf([&](const RestaurantModel &entry) { return entry.id() == restaurantId; });
        });
    else if (mounted)
        container.invalidate(restaurantListProvider);
}
