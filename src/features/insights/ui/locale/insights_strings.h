#pragma once

#include "ui/locale/localized_texts.h"
#include "ui/locale/translatable_mixin.h"

#include <optional>

// Texts of the AI insights pages.
enum class ZInsightsStrings {
    aiInsightsTitle,
    aiInsightsAppBarTitle,
    nextSummaryLabel,
    nextSummaryAt,
    noInsightsNextSummaryHint,
    nextSummaryScheduleNote,
    // The weekday as nextSummaryScheduleNote fills it in: in the sentence's case and letter case, with what the
    // language puts before it (Czech "každé pondělí", Polish "w każdą środę").
    scheduleNoteMonday,
    scheduleNoteTuesday,
    scheduleNoteWednesday,
    scheduleNoteThursday,
    scheduleNoteFriday,
    scheduleNoteSaturday,
    scheduleNoteSunday,
    generateSummaryNow,
    regenerateSummaryNow,
    generatingSummaryNow,
    currentAnalysisPeriod,
    summaryGeneratedSuccess,
    summaryAlreadyCurrent,
    summaryNoFeedbackInPeriod,
    summaryTriggerFailed,
    noInsightsYet,
    noInsightsCollectMessage,
    couldNotLoadAiInsights,
    avgRatingSuffix,
    feedbackCountLabel,
    deleteSummaryTooltip,
    summaryNotFound,
    summarySelectionHint,
    summaryDetailsTitle,
    problemsTitle,
    problemsSubtitle,
    recognitionsTitle,
    recognitionsSubtitle,
    topThemes,
    topThemesSubtitle,
    topicMetaLabel,
    topicPolarityPositive,
    topicPolarityNegative,
    topicPolarityMixed,
    topicPolarityNeutral,
    severityHigh,
    severityMedium,
    severityLow,
    categoryFood,
    categoryDrinks,
    categoryService,
    categoryAtmosphere,
    categoryValue,
    deleteSummaryDialogTitle,
    deleteSummaryDialogMessage,
    deleteSummaryFailed,
    deleteSummarySuccess,
    showMore,
    listShownCount,
};

std::optional<ZLocalizedTexts> zCatalogueTexts(ZInsightsStrings key);
