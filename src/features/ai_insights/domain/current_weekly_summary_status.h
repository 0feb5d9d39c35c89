#pragma once

#include "features/ai_insights/domain/ai_summary_model.h"
#include "features/settings/domain/weekly_summary_schedule.h"
#include "platform/state/future_provider.h"

#include <optional>

// Where the week in progress stands: its period (none without an active restaurant), its summary when there is
// one, and whether that summary is stale (the week now holds another number of feedbacks than it counted).
struct CurrentWeeklySummaryStatus {
    std::optional<WeeklySummaryPeriod> period;
    std::optional<AISummaryModel> currentSummary;
    bool isStale = false;
};

// Computed again when the restaurant, the settings or the summary list change and whenever it is invalidated;
// each computation counts the week's feedbacks anew. Disposed when nothing watches it.
extern const ZFutureProvider<CurrentWeeklySummaryStatus> currentWeeklySummaryStatusProvider;
