/*
 * Holds the one list through which checks can walk all listed text catalogues without knowing
 * their key types. Each entry comes from ZCatalogueInfo::of, which takes the number of keys and
 * the lookup by index from the key type. The name is passed as a separate string, and nothing here
 * compares it with the type, so the two must be kept in step by hand.
 */
#include "support/app/catalogue_registry.h"

#include "features/authentication/ui/locale/authentication_strings.h"
#include "features/dashboard/ui/locale/category_detail_strings.h"
#include "features/dashboard/ui/locale/dashboard_strings.h"
#include "features/feedback/ui/locale/feedback_strings.h"
#include "features/insights/ui/locale/insights_strings.h"
#include "features/onboarding/ui/locale/onboarding_strings.h"
#include "features/qr_codes/ui/locale/qr_codes_strings.h"
#include "features/restaurant/ui/locale/restaurant_strings.h"
#include "features/settings/ui/locale/settings_strings.h"
#include "ui/locale/strings/general_strings.h"
#include "ui/locale/strings/update_strings.h"

const QList<ZCatalogueInfo> &ZCatalogueRegistry::catalogues()
{
    // Built once, on the first call, and returned by reference, so callers share the same entries.
    static const QList<ZCatalogueInfo> all = {
        ZCatalogueInfo::of<ZGeneralStrings>(QStringLiteral("ZGeneralStrings")),
        ZCatalogueInfo::of<ZRestaurantStrings>(QStringLiteral("ZRestaurantStrings")),
        ZCatalogueInfo::of<ZFeedbackStrings>(QStringLiteral("ZFeedbackStrings")),
        ZCatalogueInfo::of<ZDashboardStrings>(QStringLiteral("ZDashboardStrings")),
        ZCatalogueInfo::of<ZCategoryDetailStrings>(QStringLiteral("ZCategoryDetailStrings")),
        ZCatalogueInfo::of<ZInsightsStrings>(QStringLiteral("ZInsightsStrings")),
        ZCatalogueInfo::of<ZQrCodesStrings>(QStringLiteral("ZQrCodesStrings")),
        ZCatalogueInfo::of<ZSettingsStrings>(QStringLiteral("ZSettingsStrings")),
        ZCatalogueInfo::of<ZOnboardingStrings>(QStringLiteral("ZOnboardingStrings")),
        ZCatalogueInfo::of<ZAuthenticationStrings>(QStringLiteral("ZAuthenticationStrings")),
        ZCatalogueInfo::of<ZUpdateStrings>(QStringLiteral("ZUpdateStrings")),
    };
    return all;
}
