/*
 * Ties "/onboarding" to a builder that makes a new, parentless page per call; the container is
 * captured by reference and must outlive the route.
 */
#include "features/onboarding/ui/pages/onboarding_route.h"

#include "features/onboarding/ui/pages/onboarding_page.h"

ZRoute onboardingRoute(ZProviderContainer &container, std::function<ZRouterEngine &()> router)
{
    return ZRoute{
        .path = QStringLiteral("/onboarding"),
        .builder = [&container, router = std::move(router)](const ZRouterState &) -> QWidget * {
            return new OnboardingPage(container, router());
        },
    };
}
