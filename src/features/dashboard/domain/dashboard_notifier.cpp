#include "features/dashboard/domain/dashboard_notifier.h"

#include "features/dashboard/data/dashboard_repository.h"
#include "features/dashboard/domain/dashboard_period_notifier.h"
#include "features/feedback/domain/feedback_deletions_notifier.h"
#include "features/restaurant/domain/restaurant_notifier.h"
#include "platform/app/heap.h"
#include "platform/http/abort_trigger.h"
#include "providers/data_providers.h"
#include "utils/quenlar_logger.h"

const ZAsyncNotifierProvider<DashboardNotifier> dashboardNotifierProvider{QStringLiteral("dashboardNotifierProvider")};

QCoro::Task<DashboardStats> DashboardNotifier::build()
{
    const DashboardPeriod period = ref().watch(dashboardPeriodProvider);
    // Every feedback deletion builds the statistics again.
    ref().watch(feedbackDeletionsProvider);
    const auto logger = ref().read(loggerProvider);
    logger->d(QStringLiteral("DashboardNotifier.build: period=") + dashboardPeriodName(period));
    const ZAsyncValue<std::optional<RestaurantModel>> restaurant = ref().watch(restaurantNotifierProvider);
    const std::optional<RestaurantModel> *active = restaurant.valueOrNull();
    if (!active || !*active || (restaurant.hasError() && !restaurant.isLoading()))
        co_return DashboardStats::empty(period);
    const QString restaurantId = (*active)->id();
    const auto repository = ref().read(dashboardRepositoryProvider);
    // A build that is overtaken (another period, another restaurant, a refresh) ends its pages in flight.
    auto cancel = std::make_shared<ZAbortTrigger>();
    ref().onDispose([cancel] { cancel->trigger(); });
    QCoro::Task<DashboardStats> loading = repository->getDashboardStats(restaurantId, period, cancel);
    DashboardStats stats = co_await std::move(loading);
    logger->d(QStringLiteral("DashboardNotifier.build: total=") + QString::number(stats.totalFeedbacks));
    // The pages read for it are freed: the heap they took goes back once the page shows the numbers.
    ZHeap::releaseAfterLargeWork();
    co_return stats;
}

QCoro::Task<void> DashboardNotifier::refresh()
{
    ref().read(loggerProvider)->d(QStringLiteral("DashboardNotifier.refresh"));
    // This instance ends with its build: the container gives the outcome of the next one.
    ZProviderContainer &container = ref().container();
    ref().invalidateSelf();
    QCoro::Task<DashboardStats> reloading = container.readFuture(dashboardNotifierProvider);
    co_await std::move(reloading);
}

void DashboardNotifier::changePeriod(DashboardPeriod period)
{
    ref().read(loggerProvider)->d(QStringLiteral("DashboardNotifier.changePeriod: ") + dashboardPeriodName(period));
    const auto periods = ref().container().readNotifier(dashboardPeriodProvider);
    if (periods->state() == period) {
        // The same period again: build anew all the same.
        ref().invalidateSelf();
        return;
    }
    // The statistics watch the period: storing it ends this build and starts the next one.
    periods->setState(period);
}
