/*
 * Tests the redirect rule as a plain function of three inputs: the authentication state, the
 * requested location and the state of the restaurant lookup. Each table row names the inputs and
 * the expected destination; stateOf turns the row's short lookup kind into a real state just
 * before the call. No router, container or backend takes part, so a failing row points at the rule
 * itself.
 */
#include "features/app/ui/router/redirect_for_app_state.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// One fixed restaurant for the rows that need the lookup to have found something. Both timestamps
// are the same instant, and the optional fields stay empty.
RestaurantModel restaurant()
{
    const ZInstant at = ZInstant::parse(QStringLiteral("2024-03-01T10:00:00Z"));
    return RestaurantModel(QStringLiteral("r1"), QStringLiteral("u1"), QStringLiteral("Bistro"), std::nullopt,
                           std::nullopt, std::nullopt, at, at);
}

// The lookup states that the table tells apart. A reload is listed separately from the first load
// because it still carries an earlier value or error, which the rule must not mistake for a
// settled result.
enum class Restaurants {
    loading,
    reloadingWithValue,
    reloadingAfterError,
    failed,
    none,
    one
};

// Builds the state for a kind. The two reloading kinds start from a settled state and pass it
// through asLoading, so the earlier empty value or error comes along; "none" is a finished lookup
// with an empty value, not a missing one.
ZActiveRestaurantState stateOf(Restaurants kind)
{
    const auto failure = std::make_exception_ptr(std::runtime_error("lookup failed"));
    switch (kind) {
    case Restaurants::loading:
        return ZActiveRestaurantState::loading();
    case Restaurants::reloadingWithValue:
        return ZActiveRestaurantState::data(std::nullopt).asLoading();
    case Restaurants::reloadingAfterError:
        return ZActiveRestaurantState::error(failure).asLoading();
    case Restaurants::failed:
        return ZActiveRestaurantState::error(failure);
    case Restaurants::none:
        return ZActiveRestaurantState::data(std::nullopt);
    case Restaurants::one:
        return ZActiveRestaurantState::data(restaurant());
    }
    // The switch returns for each enumerator, so this is reached only by a value outside the
    // enumeration.
    return {};
}

// One row of the table. The lookup is stored as its kind and not as a state, which keeps the rows
// short and lets a failure message print it as a number.
struct RedirectCase {
    ZAuthState auth;
    Restaurants restaurants;
    const char *location;
    const char *destination; // nullptr: stay
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// RedirectCase. The lookup appears as its position in the enumeration: 0 is loading, 4 is none and
// 5 is one.
void PrintTo(const RedirectCase &c, std::ostream *os)
{
    *os << zAuthStateName(c.auth).toStdString() << " / restaurants " << int(c.restaurants) << " / " << c.location;
}

class RedirectForAppStateTest : public testing::TestWithParam<RedirectCase> {};

// Runs once per row. An empty result means the location is kept, which is different from a
// redirect to the same place, so the two outcomes are compared separately.
TEST_P(RedirectForAppStateTest, SendsToTheExpectedLocation)
{
    const RedirectCase &c = GetParam();
    const std::optional<QString> result =
        redirectForAppState(c.auth, QString::fromLatin1(c.location), stateOf(c.restaurants));
    if (c.destination)
        EXPECT_EQ(result, std::optional<QString>(QString::fromLatin1(c.destination)));
    else
        EXPECT_EQ(result, std::nullopt);
}

using A = ZAuthState;
using R = Restaurants;

// Rows are grouped by the rule that decides them. The e-mail links come first because they stay
// open even during password recovery, which otherwise forces its update page. Account pages match
// exactly when signed out: "/login/extra" and "/registered" go to "/login". Onboarding also covers
// paths below it, so "/onboarding/step" stays. A reload with an empty earlier value keeps
// "/feedback", while a finished empty lookup sends it to "/onboarding". "/password-reset/update"
// stays for a signed-in owner whether the lookup is loading, failed, empty or filled.
INSTANTIATE_TEST_SUITE_P(Rules, RedirectForAppStateTest,
                         testing::Values(
                             // E-mail links open in every state.
                             RedirectCase{A::unauthenticated, R::none, "/email-change", nullptr},
                             RedirectCase{A::unauthenticated, R::none, "/verify-delete-account", nullptr},
                             RedirectCase{A::passwordRecovery, R::none, "/complete-email-change", nullptr},
                             RedirectCase{A::authenticated, R::none, "/verify-delete-account", nullptr},
                             RedirectCase{A::authenticated, R::one, "/email-change", nullptr},
                             // Password recovery.
                             RedirectCase{A::passwordRecovery, R::one, "/login", "/password-reset/update"},
                             RedirectCase{A::passwordRecovery, R::one, "/", "/password-reset/update"},
                             RedirectCase{A::passwordRecovery, R::none, "/password-reset", "/password-reset/update"},
                             RedirectCase{A::passwordRecovery, R::none, "/password-reset/update", nullptr},
                             // Signed out.
                             RedirectCase{A::unauthenticated, R::none, "/", "/login"},
                             RedirectCase{A::unauthenticated, R::none, "/settings", "/login"},
                             RedirectCase{A::unauthenticated, R::none, "/onboarding", "/login"},
                             RedirectCase{A::unauthenticated, R::none, "/login/extra", "/login"},
                             RedirectCase{A::unauthenticated, R::none, "/registered", "/login"},
                             RedirectCase{A::unauthenticated, R::none, "/login", nullptr},
                             RedirectCase{A::unauthenticated, R::none, "/register", nullptr},
                             RedirectCase{A::unauthenticated, R::none, "/verify-email", nullptr},
                             RedirectCase{A::unauthenticated, R::none, "/password-reset", nullptr},
                             RedirectCase{A::unauthenticated, R::none, "/password-reset/update", nullptr},
                             // The authentication state is still loading: nothing moves.
                             RedirectCase{A::loading, R::none, "/", nullptr},
                             RedirectCase{A::loading, R::loading, "/login", nullptr},
                             RedirectCase{A::loading, R::one, "/settings", nullptr},
                             // Signed in while the restaurants load (also a reload showing an earlier value or error).
                             RedirectCase{A::authenticated, R::loading, "/login", "/"},
                             RedirectCase{A::authenticated, R::loading, "/feedback", nullptr},
                             RedirectCase{A::authenticated, R::loading, "/password-reset/update", nullptr},
                             RedirectCase{A::authenticated, R::reloadingWithValue, "/feedback", nullptr},
                             RedirectCase{A::authenticated, R::reloadingWithValue, "/register", "/"},
                             RedirectCase{A::authenticated, R::reloadingAfterError, "/verify-email", "/"},
                             // Signed in, the lookup failed.
                             RedirectCase{A::authenticated, R::failed, "/register", "/"},
                             RedirectCase{A::authenticated, R::failed, "/settings", nullptr},
                             RedirectCase{A::authenticated, R::failed, "/password-reset/update", nullptr},
                             // Signed in without a restaurant.
                             RedirectCase{A::authenticated, R::none, "/login", "/onboarding"},
                             RedirectCase{A::authenticated, R::none, "/password-reset", "/onboarding"},
                             RedirectCase{A::authenticated, R::none, "/feedback", "/onboarding"},
                             RedirectCase{A::authenticated, R::none, "/", "/onboarding"},
                             RedirectCase{A::authenticated, R::none, "/onboarding", nullptr},
                             RedirectCase{A::authenticated, R::none, "/onboarding/step", nullptr},
                             RedirectCase{A::authenticated, R::none, "/password-reset/update", nullptr},
                             // Signed in with a restaurant.
                             RedirectCase{A::authenticated, R::one, "/register", "/"},
                             RedirectCase{A::authenticated, R::one, "/login", "/"},
                             RedirectCase{A::authenticated, R::one, "/onboarding", nullptr},
                             RedirectCase{A::authenticated, R::one, "/feedback/abc", nullptr},
                             RedirectCase{A::authenticated, R::one, "/password-reset/update", nullptr}));

} // namespace
