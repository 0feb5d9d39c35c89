/*
 * Defines the provider of the category view mode with perUser set.
 */
#include "features/dashboard/domain/dashboard_category_view_mode_notifier.h"

const ZNotifierProvider<DashboardCategoryViewModeNotifier> dashboardCategoryViewModeProvider{
    QStringLiteral("dashboardCategoryViewModeProvider"), {.perUser = true}};
