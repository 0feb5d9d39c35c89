/*
 * Loads one issue theme for the provider family: it logs the request, ties an abort trigger to the
 * entry's disposal and then awaits the repository's answer.
 */
#include "features/dashboard/domain/issue_theme_notifier.h"

#include "features/dashboard/data/issue_theme_repository.h"
#include "platform/http/abort_trigger.h"
#include "providers/data_providers.h"
#include "utils/quenlar_logger.h"

namespace {

// Takes both arguments by value, so they live in the coroutine's frame for as long as the fetch is
// awaited.
QCoro::Task<IssueTheme> loadIssueTheme(ZRef ref, IssueThemeRequest request)
{
    ref.read(loggerProvider)
        ->d(QStringLiteral("issueThemeNotifierProvider: restaurantId=") + request.restaurantId
            + QStringLiteral(" period=") + dashboardPeriodName(request.period) + QStringLiteral(" category=")
            + FeedbackCategoryX::id(request.category) + QStringLiteral(" fingerprint=") + request.fingerprint);
    const auto repository = ref.read(issueThemeRepositoryProvider);
    auto cancel = std::make_shared<ZAbortTrigger>();
    // Registered before the fetch starts, so that a disposal during the wait finds the trigger.
    // The callback shares ownership of it and can therefore run after the coroutine has ended.
    ref.onDispose([cancel] {
        if (!cancel->isTriggered())
            cancel->trigger();
    });
    QCoro::Task<IssueTheme> fetching = repository->fetchTheme(request, cancel);
    co_return co_await std::move(fetching);
}

} // namespace

const ZFutureProviderFamily<IssueTheme, IssueThemeRequest> issueThemeNotifierProvider{
    QStringLiteral("issueThemeNotifierProvider"), &loadIssueTheme, {.autoDispose = true}};
