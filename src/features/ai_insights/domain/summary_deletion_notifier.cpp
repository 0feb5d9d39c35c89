/*
 * Runs a deletion as a coroutine: wait for the restaurant, ask the repository to delete under that
 * restaurant's id, then invalidate the providers that may still hold the summary and add one to
 * the state.
 */
#include "features/ai_insights/domain/summary_deletion_notifier.h"

#include "features/ai_insights/data/ai_insights_repository.h"
#include "features/ai_insights/domain/ai_insights_notifier.h"
#include "features/ai_insights/domain/ai_summary_detail_provider.h"
#include "features/dashboard/domain/dashboard_notifier.h"
#include "features/restaurant/domain/restaurant_notifier.h"
#include "platform/errors/z_exception.h"
#include "platform/state/provider_container.h"
#include "providers/data_providers.h"

const ZNotifierProvider<SummaryDeletionNotifier> summaryDeletionNotifierProvider{
    QStringLiteral("summaryDeletionNotifierProvider")};

QCoro::Task<void> SummaryDeletionNotifier::deleteSummary(QString summaryId)
{
    // Taken before the first co_await, because this notifier may go while the coroutine is
    // suspended. The container reference and the repository are fetched here too, so that the
    // later steps need no member.
    const ZOwnerGuard alive = keepAlive();
    ZProviderContainer &container = ref().container();
    const auto repository = ref().read(aiInsightsRepositoryProvider);
    QCoro::Task<std::optional<RestaurantModel>> restaurantTask = container.readFuture(restaurantNotifierProvider);
    const std::optional<RestaurantModel> restaurant = co_await std::move(restaurantTask);
    if (!restaurant)
        throw ZStateError(QStringLiteral("No restaurant selected."));
    QCoro::Task<void> deleting = repository->deleteSummary(restaurant->id(), summaryId);
    co_await std::move(deleting);
    // The list and the lookup would keep showing the deleted summary.
    if (!container.isDisposed()) {
        container.invalidate(aiInsightsNotifierProvider);
        container.invalidate(dashboardNotifierProvider);
        container.invalidate(aiSummaryDetailNotifierProvider(summaryId));
    }
    // A failed deletion has already thrown at the co_await, so neither the invalidation nor the
    // count happens for it.
    if (alive)
        setState(state() + 1);
}
