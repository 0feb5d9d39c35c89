#include "support/app/dashboard_states.h"

#include "features/dashboard/domain/dashboard_notifier.h"
#include "features/restaurant/domain/restaurant_list_notifier.h"
#include "features/restaurant/domain/restaurant_notifier.h"
#include "platform/errors/z_exception.h"
#include "support/teardown_gate.h"

namespace test_support {

namespace {

class StuckRestaurant : public RestaurantNotifier {
public:
    QCoro::Task<std::optional<RestaurantModel>> build() override
    {
        // Suspends until the teardown gate opens. AppContainer's destructor releases the waiters
        // first, so the coroutine can then finish and free what it holds.
        co_await untilTeardown();
        co_return std::nullopt;
    }
};

class FailingRestaurant : public RestaurantNotifier {
public:
    QCoro::Task<std::optional<RestaurantModel>> build() override
    {
        // As the real one, it depends on the restaurant list, which its page's retry reloads.
        ref().watch(restaurantListProvider);
        throw ZException(QStringLiteral("The restaurant could not be read"));
        // Never reached, but it makes build() a coroutine: the exception is then stored in the
        // returned task and not thrown straight at the caller.
        co_return std::nullopt;
    }
};

class NoRestaurant : public RestaurantNotifier {
public:
    QCoro::Task<std::optional<RestaurantModel>> build() override { co_return std::nullopt; }
};

class StuckStats : public DashboardNotifier {
public:
    QCoro::Task<DashboardStats> build() override
    {
        co_await untilTeardown();
        // The value only serves to end the coroutine at teardown.
        co_return DashboardStats::empty(DashboardPeriod::weekly);
    }
};

class FailingStats : public DashboardNotifier {
public:
    QCoro::Task<DashboardStats> build() override
    {
        throw ZProgrammingError(QStringLiteral("The statistics could not be computed"));
        // As in FailingRestaurant, this keeps the function a coroutine so that the failure travels
        // in the task.
        co_return DashboardStats::empty(DashboardPeriod::weekly);
    }
};

} // namespace

std::vector<ZOverride> dashboardStateOverrides(DashboardState state)
{
    // Each state replaces a single notifier, so with statsLoading the restaurant still loads
    // through the application's own one.
    std::vector<ZOverride> overrides;
    switch (state) {
    case DashboardState::restaurantLoading:
        overrides.push_back(
            restaurantNotifierProvider.overrideWith([] { return std::make_shared<StuckRestaurant>(); }));
        break;
    case DashboardState::restaurantError:
        overrides.push_back(
            restaurantNotifierProvider.overrideWith([] { return std::make_shared<FailingRestaurant>(); }));
        break;
    case DashboardState::noRestaurant:
        overrides.push_back(restaurantNotifierProvider.overrideWith([] { return std::make_shared<NoRestaurant>(); }));
        break;
    case DashboardState::statsLoading:
        overrides.push_back(dashboardNotifierProvider.overrideWith([] { return std::make_shared<StuckStats>(); }));
        break;
    case DashboardState::statsError:
        overrides.push_back(dashboardNotifierProvider.overrideWith([] { return std::make_shared<FailingStats>(); }));
        break;
    }
    return overrides;
}

} // namespace test_support
