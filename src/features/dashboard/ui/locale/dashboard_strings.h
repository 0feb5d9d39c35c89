/*
 * Names the dashboard's texts by key and declares the lookup that turns a key into its wording in
 * each locale.
 */
#pragma once

#include "ui/locale/localized_texts.h"
#include "ui/locale/translatable_mixin.h"

#include <optional>

// Texts of the dashboard.
enum class ZDashboardStrings {
    dashboardTitle,
    categoryOverviewTitle,
    guestTagOverviewSubtitle,
    directCategoryViewLabel,
    expandedCategoryViewLabel,
    guestTagOverviewEmpty,
    noAiSignalsYet,
    feedbackVolumeTitle,
    feedbackVolumeSubtitle,
    ratingTrendEmptyPlaceholder,
    ratingTrendUnavailable,
    couldNotLoadRestaurant,
    // Used twice by the page: in the statistics error view and as the fallback message when a
    // refresh by shortcut fails.
    couldNotLoadDashboard,
    dashboardOverviewTitle,
    // The four period keys label the chips through periodLabel, e.g. DashboardPeriod::daily gives
    // periodLast24h.
    periodLast24h,
    periodLast7Days,
    periodLast30Days,
    periodAllTime,
    totalFeedbackMetric,
    acrossSelectedPeriod,
    averageRatingMetric,
    outOfFiveStars,
    recentFeedbackSnippets,
    viewAllFeedback,
    recentFeedbackUnavailable,
    biggestIssueCategoryBadge,
    biggestIssueFallbackHeadline,
    biggestIssueGeneratingHeadline,
    biggestIssueGeneratingHelper,
    biggestIssueErrorState,
    biggestIssueQuotesLabel,
    biggestIssueViewFeedbacksCta,
};

// Gives std::nullopt for a key without a case in the switch, so a new enumerator needs its case
// there too; texts are matched to locales by position alone.
std::optional<ZLocalizedTexts> zCatalogueTexts(ZDashboardStrings key);
