#pragma once

#include "platform/state/override.h"

#include <vector>

namespace test_support {

// The dashboard's full-page states that the demo data never shows by itself.
enum class DashboardState {
    restaurantLoading, // the active restaurant never arrives
    restaurantError, // loading the active restaurant fails (not retried)
    noRestaurant, // the active restaurant is none
    statsLoading, // the statistics never arrive
    statsError, // the statistics fail in a way that is not retried
};

// Container overrides that put the dashboard into `state`; everything else stays the application's own.
std::vector<ZOverride> dashboardStateOverrides(DashboardState state);

} // namespace test_support
