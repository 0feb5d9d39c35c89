#include "features/dashboard/domain/recent_feedbacks_provider.h"

#include "features/dashboard/data/dashboard_repository.h"
#include "providers/data_providers.h"

namespace {

QCoro::Task<QList<FeedbackModel>> loadRecentFeedbacks(ZRef ref, QString restaurantId)
{
    const auto repository = ref.read(dashboardRepositoryProvider);
    QCoro::Task<QList<nlohmann::json>> reading = repository->getRecentFeedbacks(restaurantId);
    const QList<nlohmann::json> rows = co_await std::move(reading);
    QList<FeedbackModel> feedbacks;
    for (const nlohmann::json &row : rows)
        feedbacks.append(FeedbackModel::fromJson(row));
    co_return feedbacks;
}

} // namespace

const ZFutureProviderFamily<QList<FeedbackModel>, QString> recentFeedbacksProvider{
    QStringLiteral("recentFeedbacksProvider"), &loadRecentFeedbacks, {.autoDispose = true, .retry = ZRetry::none()}};
