/*
 * Builds the route for the list of summaries and nests the route for a single summary under it.
 * The host width in the router state decides, when a page is built, between the list page with the
 * summary beside it and the summary's own page. Both builders call `router()` at that moment and
 * dereference the result, so the engine may be made after the routes but must exist before the
 * first page.
 */
#include "features/ai_insights/ui/pages/ai_insights_routes.h"

#include "features/ai_insights/ui/pages/ai_insights_page.h"
#include "features/ai_insights/ui/pages/summary_detail_page.h"
#include "platform/layout/width_watcher.h"

ZRoute insightsRoute(ZProviderContainer &container, std::function<ZRouterEngine *()> router)
{
    ZRoute summary{QStringLiteral(":id"), [&container, router](const ZRouterState &state) -> QWidget * {
                       const QString id = state.pathParameters.value(QStringLiteral("id"));
                       if (ZWidthWatcher::isWideWidth(state.hostWidth))
                           return new AIInsightsPage(container, *router(), id, true);
                       return new SummaryDetailPage(container, *router(), id);
                   }};
    summary.widthDependent = true;
    // Another summary selected beside the list is shown on the page already built.
    summary.updatesPathParameters = true;
    summary.update = [](QWidget *page, const ZRouterState &state) {
        auto *shown = qobject_cast<AIInsightsPage *>(page);
        // A SummaryDetailPage keeps the id it was constructed with, and a list page in its narrow
        // layout has no summary beside it, so both decline the new id.
        if (!shown || !shown->isWide())
            return false;
        shown->showSummary(state.pathParameters.value(QStringLiteral("id")));
        return true;
    };
    ZRoute insights{QStringLiteral("insights"), [&container, router](const ZRouterState &state) -> QWidget * {
                        return new AIInsightsPage(container, *router(), std::nullopt,
                                                  ZWidthWatcher::isWideWidth(state.hostWidth));
                    }};
    insights.children.push_back(std::move(summary));
    return insights;
}
