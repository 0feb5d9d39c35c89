#pragma once

#include "features/dashboard/domain/dashboard_category_view_mode.h"
#include "platform/state/notifier.h"
#include "platform/state/notifier_provider.h"

// The category card's view mode, expanded until the owner switches it; the card's switch sets the state directly.
// It lasts while the owner stays signed in and is not stored.
class DashboardCategoryViewModeNotifier : public ZNotifier<DashboardCategoryViewMode> {
public:
    DashboardCategoryViewMode build() override { return DashboardCategoryViewMode::expanded; }
};

extern const ZNotifierProvider<DashboardCategoryViewModeNotifier> dashboardCategoryViewModeProvider;
