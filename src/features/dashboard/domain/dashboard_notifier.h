#pragma once

#include "features/dashboard/domain/dashboard_period.h"
#include "features/dashboard/domain/dashboard_stats.h"
#include "platform/state/async_notifier.h"
#include "platform/state/async_notifier_provider.h"

#include <QCoroTask>

// The statistics of the selected period for the active restaurant. Without an active restaurant (none, not loaded
// yet, or failed) they are the empty statistics of the period, and nothing is read. A change of the active
// restaurant or of the period builds again; a build that is overtaken by a newer one is dropped. Failed loads are
// retried by the container's standard rule.
class DashboardNotifier : public ZAsyncNotifier<DashboardStats> {
public:
    QCoro::Task<DashboardStats> build() override;

    // Loads the statistics again. Ends with the outcome of that load (after the container's retries, or of a newer
    // load that overtook it): its failure is rethrown.
    QCoro::Task<void> refresh();
    // Selects `period` and loads its statistics, also when it is the selected one already.
    void changePeriod(DashboardPeriod period);
};

extern const ZAsyncNotifierProvider<DashboardNotifier> dashboardNotifierProvider;
