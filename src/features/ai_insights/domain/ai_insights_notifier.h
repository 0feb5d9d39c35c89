#pragma once

#include "features/ai_insights/domain/ai_summary_model.h"
#include "platform/backend/row_list.h"
#include "platform/state/async_notifier.h"
#include "platform/state/async_notifier_provider.h"

#include <QList>

#include <QCoroTask>

// The summaries the AI insights page lists for the active restaurant: the summary of the owner's current summary
// week first, when there is one, then up to ten finished weeks, newest first. Empty without an active restaurant.
// Rebuilt when the active restaurant or the settings (the schedule) change; a failed build is retried by the
// standard rule. Invalidate it after a generation or a deletion of a summary or a feedback. Rows that cannot be read
// are left out of the list and counted (its `skipped`).
class AIInsightsNotifier : public ZAsyncNotifier<ZRowList<AISummaryModel>> {
public:
    QCoro::Task<ZRowList<AISummaryModel>> build() override;
};

extern const ZAsyncNotifierProvider<AIInsightsNotifier> aiInsightsNotifierProvider;
