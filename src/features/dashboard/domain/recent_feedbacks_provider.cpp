/*
 * Fetches a restaurant's recent feedbacks as raw JSON rows and turns them into models for the
 * provider family.
 */
#include "features/dashboard/domain/recent_feedbacks_provider.h"

#include "features/dashboard/data/dashboard_repository.h"
#include "platform/backend/skipped_rows.h"
#include "providers/data_providers.h"

namespace {

// The id is held by value across the wait. A read that fails throws out of co_await, so decoding
// starts only once the complete list of rows is there.
QCoro::Task<ZRowList<FeedbackModel>> loadRecentFeedbacks(ZRef ref, QString restaurantId)
{
    const auto repository = ref.read(dashboardRepositoryProvider);
    QCoro::Task<QList<nlohmann::json>> reading = repository->getRecentFeedbacks(restaurantId);
    const QList<nlohmann::json> rows = co_await std::move(reading);
    co_return ZSkippedRows::readList<FeedbackModel>(
        rows, QStringLiteral("RecentFeedbacksSection.read"),
        [](const nlohmann::json &row) { return FeedbackModel::fromJson(row); });
}

} // namespace

const ZFutureProviderFamily<ZRowList<FeedbackModel>, QString> recentFeedbacksProvider{
    QStringLiteral("recentFeedbacksProvider"), &loadRecentFeedbacks, {.autoDispose = true, .retry = ZRetry::none()}};
