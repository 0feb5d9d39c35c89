/*
 * Looks up one summary for the active restaurant. The lookup first waits for the restaurant,
 * because the repository restricts the read to that restaurant's id, and then passes on the
 * repository's answer, a summary or none. Backend failures go through to whoever watches the
 * entry.
 */
#include "features/ai_insights/domain/ai_summary_detail_provider.h"

#include "features/ai_insights/data/ai_insights_repository.h"
#include "features/restaurant/domain/restaurant_notifier.h"
#include "providers/data_providers.h"
#include "utils/quenlar_logger.h"

namespace {

// Both parameters are taken by value because the coroutine suspends: a reference to the caller's
// id could dangle by the time the repository call needs it.
QCoro::Task<std::optional<AISummaryModel>> lookUpSummary(ZRef ref, QString summaryId)
{
    const auto logger = ref.read(loggerProvider);
    logger->d(QStringLiteral("aiSummaryDetailNotifierProvider: summaryId=") + summaryId);
    QCoro::Task<std::optional<RestaurantModel>> restaurantTask = ref.watchFuture(restaurantNotifierProvider);
    const std::optional<RestaurantModel> restaurant = co_await std::move(restaurantTask);
    if (!restaurant) {
        logger->d(QStringLiteral("aiSummaryDetailNotifierProvider: no active restaurant"));
        co_return std::nullopt;
    }
    const auto repository = ref.read(aiInsightsRepositoryProvider);
    QCoro::Task<std::optional<AISummaryModel>> request = repository->getWeeklySummaryById(restaurant->id(), summaryId);
    std::optional<AISummaryModel> summary = co_await std::move(request);
    logger->d(QStringLiteral("aiSummaryDetailNotifierProvider: ")
              + (summary ? QStringLiteral("found") : QStringLiteral("null")));
    co_return summary;
}

} // namespace

const ZFutureProviderFamily<std::optional<AISummaryModel>, QString> aiSummaryDetailNotifierProvider{
    QStringLiteral("aiSummaryDetailNotifierProvider"), &lookUpSummary, {.autoDispose = true}};
