/*
 * Defines the provider of the selected dashboard period with perUser set.
 */
#include "features/dashboard/domain/dashboard_period_notifier.h"

const ZNotifierProvider<DashboardPeriodNotifier> dashboardPeriodProvider{QStringLiteral("dashboardPeriodProvider"),
                                                                         {.perUser = true}};
