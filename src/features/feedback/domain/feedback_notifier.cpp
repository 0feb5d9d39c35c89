#include "features/feedback/domain/feedback_notifier.h"

#include "features/feedback/data/feedback_repository.h"
#include "features/feedback/domain/feedback_filters_notifier.h"
#include "features/restaurant/domain/restaurant_notifier.h"
#include "providers/data_providers.h"
#include "utils/quenlar_logger.h"

// What outlives a build: the restaurant the previous build showed, to tell a restaurant switch.
struct FeedbackNotifier::View {
    std::optional<QString> lastRestaurantId;
};

namespace {

using Feedbacks = QList<FeedbackModel>;
using FeedbackPage = ZRowList<FeedbackModel>;

// Whether a further page may follow this one: a full page, with a feedback of its own to continue after.
bool continues(const FeedbackPage &page)
{
    return page.received() >= ZFeedbackRepository::pageSize && !page.rows.isEmpty();
}

const ZProvider<std::shared_ptr<FeedbackNotifier::View>> feedbackViewProvider{
    QStringLiteral("feedbackViewProvider"), [](ZRef &) { return std::make_shared<FeedbackNotifier::View>(); }};

ZFeedbackRepository::PageRequest requestFor(const QString &restaurantId, const FeedbackFiltersState &filters)
{
    return ZFeedbackRepository::PageRequest{
        .restaurantId = restaurantId,
        .category = FeedbackFilterNames::categoryOf(filters.category()),
        .polarityScope = filters.polarity(),
        .rating = FeedbackFilterNames::starsOf(filters.rating()),
        .since = FeedbackPeriodScopeX::rangeStart(filters.period(), ZInstant::nowUtc()),
        .tableId = filters.tableId(),
    };
}

QString sinceText(const ZFeedbackRepository::PageRequest &request)
{
    return request.since ? request.since->toIso8601String() : QStringLiteral("null");
}

} // namespace

const ZAsyncNotifierProvider<FeedbackNotifier> feedbackNotifierProvider{QStringLiteral("feedbackNotifierProvider"),
                                                                        ZAsyncProviderOptions{.retry = ZRetry::none()}};

QCoro::Task<FeedbackFeed> FeedbackNotifier::build()
{
    _view = ref().read(feedbackViewProvider);
    const auto view = _view;
    const auto logger = ref().read(loggerProvider);
    const auto repository = ref().read(feedbackRepositoryProvider);
    logger->d(QStringLiteral("FeedbackNotifier.build"));

    QCoro::Task<std::optional<RestaurantModel>> activeTask = ref().watchFuture(restaurantNotifierProvider);
    const std::optional<RestaurantModel> restaurant = co_await std::move(activeTask);
    if (!restaurant) {
        logger->d(QStringLiteral("FeedbackNotifier.build: no active restaurant"));
        view->lastRestaurantId.reset();
        co_return FeedbackFeed();
    }
    const bool switched = view->lastRestaurantId && *view->lastRestaurantId != restaurant->id();
    view->lastRestaurantId = restaurant->id();
    const FeedbackFiltersState filters = ref().watch(feedbackFiltersNotifierProvider);
    ZFeedbackRepository::PageRequest request = requestFor(restaurant->id(), filters);
    logger->d(QStringLiteral("FeedbackNotifier.build: filters=") + filters.toString() + QStringLiteral(" since=")
              + sinceText(request));
    // The filter holder clears the old restaurant's table on the same switch; until then it must not be sent.
    if (switched)
        request.tableId.reset();
    QCoro::Task<FeedbackPage> load = repository->getFeedbacks(std::move(request));
    FeedbackPage page = co_await std::move(load);
    logger->d(QStringLiteral("FeedbackNotifier.build: ") + QString::number(page.rows.size())
              + QStringLiteral(" items"));
    // The container publishes this page as the list as soon as it is returned.
    ++_listVersion;
    // A page of rows none of which could be read gives no feedback to continue after.
    const bool more = !page.rows.isEmpty();
    co_return FeedbackFeed{.items = std::move(page.rows), .skippedCount = page.skipped, .hasMore = more};
}

QCoro::Task<void> FeedbackNotifier::loadMore()
{
    // Only a list that stands continues: while a build runs, the list still at hand is the one it replaces.
    if (!isAlive() || !state().isData())
        co_return;
    const FeedbackFeed shown = *state().valueOrNull();
    if (shown.isLoadingMore || !shown.hasMore)
        co_return;
    const ZOwnerGuard alive = keepAlive();
    const ZAsyncValue<std::optional<RestaurantModel>> active = ref().read(restaurantNotifierProvider);
    if (!active.isData() || !*active.valueOrNull())
        co_return;
    const QString restaurantId = (*active.valueOrNull())->id();
    const auto logger = ref().read(loggerProvider);
    const auto repository = ref().read(feedbackRepositoryProvider);
    const FeedbackFiltersState filters = ref().read(feedbackFiltersNotifierProvider);
    const Feedbacks &list = shown.items;
    ZFeedbackRepository::PageRequest request = requestFor(restaurantId, filters);
    request.offset = int(list.size());
    if (!list.isEmpty())
        request.cursor = FeedbackPageCursor::after(list.last());
    logger->d(QStringLiteral("FeedbackNotifier.loadMore: offset=") + QString::number(list.size()));
    FeedbackFeed loading = shown;
    loading.isLoadingMore = true;
    setState(ZAsyncValue<FeedbackFeed>::data(std::move(loading)));
    const int version = _listVersion;
    // The list as it stands once the page is in (or did not come): no page is being read any more.
    const auto settled = [this] {
        FeedbackFeed now = *state().valueOrNull();
        now.isLoadingMore = false;
        return now;
    };

    FeedbackPage page;
    try {
        QCoro::Task<FeedbackPage> load = repository->getFeedbacks(std::move(request));
        page = co_await std::move(load);
    } catch (...) {
        if (alive && state().isData())
            setState(ZAsyncValue<FeedbackFeed>::data(settled()));
        throw;
    }
    // A rebuild (restaurant, filters, refresh) retired this instance: the page belongs to a list no longer shown.
    if (!alive || !state().isData())
        co_return;
    FeedbackFeed next = settled();
    if (ref().read(feedbackFiltersNotifierProvider) != filters || _listVersion != version) {
        logger->d(QStringLiteral("FeedbackNotifier.loadMore: dropped a page of a replaced list"));
        setState(ZAsyncValue<FeedbackFeed>::data(std::move(next)));
        co_return;
    }
    if (!continues(page))
        next.hasMore = false;
    next.skippedCount += page.skipped;
    if (!page.rows.isEmpty()) {
        next.items.append(page.rows);
        ++_listVersion;
        logger->d(QStringLiteral("FeedbackNotifier.loadMore: ") + QString::number(page.rows.size())
                  + QStringLiteral(" more"));
    }
    setState(ZAsyncValue<FeedbackFeed>::data(std::move(next)));
}

void FeedbackNotifier::refresh()
{
    ref().read(loggerProvider)->d(QStringLiteral("FeedbackNotifier.refresh"));
    ref().invalidateSelf();
}
