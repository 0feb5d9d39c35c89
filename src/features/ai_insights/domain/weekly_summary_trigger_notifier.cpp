/*
 * Runs a generation through the repository and publishes its progress as this provider's state.
 * The same outcome goes two ways: into the state for whoever watches, and back to the caller as a
 * result or an exception.
 */
#include "features/ai_insights/domain/weekly_summary_trigger_notifier.h"

#include "features/ai_insights/data/ai_insights_repository.h"
#include "providers/data_providers.h"

const ZAsyncNotifierProvider<WeeklySummaryTriggerNotifier> weeklySummaryTriggerNotifierProvider{
    QStringLiteral("weeklySummaryTriggerNotifierProvider"), {.retry = ZRetry::none()}};

QCoro::Task<std::optional<WeeklySummaryGenerationResult>> WeeklySummaryTriggerNotifier::build()
{
    co_return std::nullopt;
}

QCoro::Task<WeeklySummaryGenerationResult> WeeklySummaryTriggerNotifier::trigger(QString restaurantId)
{
    using State = ZAsyncValue<std::optional<WeeklySummaryGenerationResult>>;
    const ZOwnerGuard alive = keepAlive();
    const auto repository = ref().read(aiInsightsRepositoryProvider);
    // Loading, carrying the outcome before it: the first build is the only loading state without one.
    setState(state().asLoading());
    std::optional<WeeklySummaryGenerationResult> result;
    // The failure is held rather than left to escape, so that the state leaves loading before the
    // caller sees the exception.
    std::exception_ptr failure;
    try {
        QCoro::Task<WeeklySummaryGenerationResult> request = repository->triggerWeeklySummaryGeneration(restaurantId);
        result.emplace(co_await std::move(request));
    } catch (...) {
        failure = std::current_exception();
    }
    if (alive)
        setState(failure ? State::error(failure) : State::data(result));
    if (failure)
        std::rethrow_exception(failure);
    // Engaged here: the request either filled the result or set the failure, which was rethrown
    // above.
    co_return *result;
}
