#pragma once

#include "features/ai_insights/domain/weekly_summary_generation_result.h"
#include "platform/state/async_notifier.h"
#include "platform/state/async_notifier_provider.h"

#include <QString>

#include <QCoroTask>

#include <optional>

// The generation of the current summaries on the owner's request. The state is none until the first trigger,
// loading (carrying the outcome before it) while one runs and then its outcome (the result or the failure, never
// retried), kept until the next one finishes. It lives as long as the container, so a page shown again sees a running
// generation.
class WeeklySummaryTriggerNotifier : public ZAsyncNotifier<std::optional<WeeklySummaryGenerationResult>> {
public:
    QCoro::Task<std::optional<WeeklySummaryGenerationResult>> build() override;

    // Runs the generation for the restaurant; gives its result or rethrows its failure.
    QCoro::Task<WeeklySummaryGenerationResult> trigger(QString restaurantId);
};

extern const ZAsyncNotifierProvider<WeeklySummaryTriggerNotifier> weeklySummaryTriggerNotifierProvider;
