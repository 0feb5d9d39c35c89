/*
 * Reads the rating trend of a request's restaurant and period through the dashboard repository and
 * offers it as a provider family.
 */
#include "features/dashboard/domain/rating_trend_provider.h"

#include "features/dashboard/data/dashboard_repository.h"
#include "providers/data_providers.h"

namespace {

// The request is taken by value, so it outlives the suspension while the read is awaited.
QCoro::Task<QList<RatingTrendPoint>> loadRatingTrend(ZRef ref, RatingTrendRequest request)
{
    const auto repository = ref.read(dashboardRepositoryProvider);
    QCoro::Task<QList<RatingTrendPoint>> reading = repository->getRatingTrend(request.restaurantId, request.period);
    co_return co_await std::move(reading);
}

} // namespace

const ZFutureProviderFamily<QList<RatingTrendPoint>, RatingTrendRequest> ratingTrendProvider{
    QStringLiteral("ratingTrendProvider"), &loadRatingTrend, {.autoDispose = true, .retry = ZRetry::none()}};
