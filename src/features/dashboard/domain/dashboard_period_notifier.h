#pragma once

#include "features/dashboard/domain/dashboard_period.h"
#include "platform/state/notifier.h"
#include "platform/state/notifier_provider.h"

// The period the dashboard's statistics are asked for: weekly when the container starts, changed only through
// DashboardNotifier::changePeriod, kept while the owner stays signed in (refreshes, restaurant switches and
// invalidations by other pages leave it alone; the next owner starts weekly).
class DashboardPeriodNotifier : public ZNotifier<DashboardPeriod> {
public:
    static constexpr DashboardPeriod initialPeriod = DashboardPeriod::weekly;

    DashboardPeriod build() override { return initialPeriod; }
};

extern const ZNotifierProvider<DashboardPeriodNotifier> dashboardPeriodProvider;
