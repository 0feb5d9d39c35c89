/*
 * Builds the feed route and its child for a single feedback, choosing the page for an id by the
 * host's width. The page builders run after this function has returned: they hold the container by
 * reference, so it must outlive the route, and ask for the router each time a page is made. A new
 * feed and one already on screen read the query through the same parser.
 */
#include "features/feedback/ui/pages/feedback_routes.h"

#include "features/feedback/ui/feedback_navigation.h"
#include "features/feedback/ui/pages/feedback_detail_page.h"
#include "features/feedback/ui/pages/feedback_feed_page.h"
#include "platform/layout/width_watcher.h"
#include "platform/router/router_state.h"

#include <QUrlQuery>

namespace {

FeedbackFeedLocationArgs argsOf(const ZRouterState &state) { return parseFeedbackFeedQuery(QUrlQuery(state.uri())); }

} // namespace

ZRoute feedbackRoute(ZProviderContainer &container, std::function<ZRouterEngine *()> router)
{
    ZRoute detail{QStringLiteral(":id"), [&container, router](const ZRouterState &state) -> QWidget * {
                      const QString id = state.pathParameters.value(QStringLiteral("id"));
                      // On a wide host only the id from the path is handed on; the query is not
                      // parsed here.
                      if (ZWidthWatcher::isWideWidth(state.hostWidth)) {
                          FeedbackFeedLocationArgs args;
                          args.selectedFeedbackId = id;
                          return new FeedbackFeedPage(container, *router(), args);
                      }
                      return new FeedbackDetailPage(container, *router(), id);
                  }};
    detail.widthDependent = true;
    ZRoute feed{QStringLiteral("feedback"), [&container, router](const ZRouterState &state) -> QWidget * {
                    return new FeedbackFeedPage(container, *router(), argsOf(state));
                }};
    // Another selection or link of the feed is shown on the feed already built, also on the wide feed drawn for
    // /feedback/<id> when a card there selects another.
    feed.update = [](QWidget *page, const ZRouterState &state) {
        // Any other page, such as the detail page, fails the cast: it is left untouched and false
        // is returned.
        auto *shown = qobject_cast<FeedbackFeedPage *>(page);
        if (shown)
            shown->showLocation(argsOf(state));
        return shown != nullptr;
    };
    feed.takesOverShownPage = true;
    feed.children.push_back(std::move(detail));
    return feed;
}
