/*
 * Builds the list of AI summaries in dependent steps. It waits for the active restaurant, then for
 * the settings, works out from them and the present time which summary week is running, and asks
 * the repository for that week's summary and the finished ones. A failure in one of these steps
 * leaves the build as an exception, since nothing is caught here.
 */
#include "features/ai_insights/domain/ai_insights_notifier.h"

#include "features/ai_insights/data/ai_insights_repository.h"
#include "features/feedback/domain/feedback_deletions_notifier.h"
#include "features/restaurant/domain/restaurant_notifier.h"
#include "features/settings/domain/settings_notifier.h"
#include "features/settings/domain/weekly_summary_schedule.h"
#include "providers/data_providers.h"
#include "utils/quenlar_logger.h"

const ZAsyncNotifierProvider<AIInsightsNotifier> aiInsightsNotifierProvider{
    QStringLiteral("aiInsightsNotifierProvider")};

QCoro::Task<ZRowList<AISummaryModel>> AIInsightsNotifier::build()
{
    ZRef ref = this->ref();
    const auto logger = ref.read(loggerProvider);
    logger->d(QStringLiteral("AIInsightsNotifier.build"));
    // Every feedback deletion builds the list again.
    ref.watch(feedbackDeletionsProvider);
    QCoro::Task<std::optional<RestaurantModel>> restaurantTask = ref.watchFuture(restaurantNotifierProvider);
    const std::optional<RestaurantModel> restaurant = co_await std::move(restaurantTask);
    // Ends before the settings are watched, so without a restaurant a change of schedule builds
    // nothing again.
    if (!restaurant) {
        logger->d(QStringLiteral("AIInsightsNotifier.build: no active restaurant"));
        co_return ZRowList<AISummaryModel>();
    }
    QCoro::Task<UserSettings> settingsTask = ref.watchFuture(settingsNotifierProvider);
    const UserSettings settings = co_await std::move(settingsTask);
    // The clock is read once for each build and nothing here watches it: a list built just before
    // the week turns keeps the old start key until something else rebuilds it.
    const WeeklySummaryPeriod period = currentWeeklySummaryPeriod(ZInstant::nowUtc(), settings.weeklySummaryTimeMinutes,
                                                                  settings.timezone, settings.weeklySummaryWeekday);
    const auto repository = ref.read(aiInsightsRepositoryProvider);
    QCoro::Task<ZRowList<AISummaryModel>> request =
        repository->getInsightSummaries(restaurant->id(), period.startDateKey());
    ZRowList<AISummaryModel> summaries = co_await std::move(request);
    logger->d(QStringLiteral("AIInsightsNotifier.build: ") + QString::number(summaries.rows.size())
              + QStringLiteral(" summaries"));
    co_return summaries;
}
