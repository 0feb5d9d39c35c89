/*
 * Works out where the current summary week stands, in steps that each need the one before:
 * restaurant, settings, period, summary list, feedback count. The current summary is picked out of
 * the list the insights notifier already holds, while the count is asked from the repository on
 * every run. Comparing the two numbers decides whether the summary is stale.
 */
#include "features/ai_insights/domain/current_weekly_summary_status.h"

#include "features/ai_insights/data/ai_insights_repository.h"
#include "features/ai_insights/domain/ai_insights_notifier.h"
#include "features/restaurant/domain/restaurant_notifier.h"
#include "features/settings/domain/settings_notifier.h"
#include "providers/data_providers.h"

namespace {

// The start date is checked as well as the type, because a list built before the week turned can
// still hold the previous week's summary. The key is a date, so comparing it as a prefix ignores
// the time of day.
std::optional<AISummaryModel> currentWeekSummary(const QList<AISummaryModel> &summaries, const QString &startKey)
{
    for (const AISummaryModel &summary : summaries) {
        if (summary.periodType == QLatin1String("current_weekly")
            && summary.periodStart.toIso8601String().startsWith(startKey))
            return summary;
    }
    return std::nullopt;
}

QCoro::Task<CurrentWeeklySummaryStatus> computeStatus(ZRef ref)
{
    QCoro::Task<std::optional<RestaurantModel>> restaurantTask = ref.watchFuture(restaurantNotifierProvider);
    const std::optional<RestaurantModel> restaurant = co_await std::move(restaurantTask);
    // The default status has no period, which tells this case from a week that merely has no
    // summary yet.
    if (!restaurant)
        co_return CurrentWeeklySummaryStatus{};
    QCoro::Task<UserSettings> settingsTask = ref.watchFuture(settingsNotifierProvider);
    const UserSettings settings = co_await std::move(settingsTask);
    const WeeklySummaryPeriod period = currentWeeklySummaryPeriod(ZInstant::nowUtc(), settings.weeklySummaryTimeMinutes,
                                                                  settings.timezone, settings.weeklySummaryWeekday);
    QCoro::Task<ZRowList<AISummaryModel>> summariesTask = ref.watchFuture(aiInsightsNotifierProvider);
    const QList<AISummaryModel> summaries = (co_await std::move(summariesTask)).rows;
    // Not stale until the count is known; the period is kept even when no summary matches.
    CurrentWeeklySummaryStatus status{period, currentWeekSummary(summaries, period.startDateKey()), false};
    const auto repository = ref.read(aiInsightsRepositoryProvider);
    QCoro::Task<qint64> counting =
        repository->getFeedbackCountInPeriod(restaurant->id(), period.start.instant(), period.end.instant());
    const qint64 count = co_await std::move(counting);
    // A summary that counted 12 feedbacks is stale once the backend counts 13, and equally when it
    // counts 11 after a deletion. A summary without a count differs from every number and so is
    // stale; without a summary nothing is.
    status.isStale = status.currentSummary && status.currentSummary->feedbackCount != count;
    co_return status;
}

} // namespace

const ZFutureProvider<CurrentWeeklySummaryStatus> currentWeeklySummaryStatusProvider{
    QStringLiteral("currentWeeklySummaryStatusProvider"), &computeStatus, {.autoDispose = true}};
