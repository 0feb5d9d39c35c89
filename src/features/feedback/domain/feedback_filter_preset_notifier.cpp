/*
 * Loads the saved filters of the active restaurant and keeps the held list in step with saves and
 * deletions. Each build starts a new generation, waits for the restaurant and then loads its
 * presets within a time limit. A save or deletion settles on a starting list, writes to the
 * backend and touches the held list only while the generation and the restaurant are still those
 * it began with. The shared View carries this state across builds, and build() has to set it
 * before either mutation runs.
 */
#include "features/feedback/domain/feedback_filter_preset_notifier.h"

#include "features/feedback/data/feedback_filter_preset_repository.h"
#include "features/restaurant/domain/restaurant_notifier.h"
#include "platform/async/completion.h"
#include "platform/async/with_timeout.h"
#include "providers/data_providers.h"
#include "utils/app_error.h"
#include "utils/quenlar_logger.h"

// What outlives a build: the container with its guard and the number of the current build.
struct FeedbackFilterPresetsNotifier::View {
    // The container is held by reference, so it may be used only after `mounted` has been tested.
    explicit View(ZProviderContainer &owner) : container(owner), mounted(owner.guard()) {}
    ZProviderContainer &container;
    ZOwnerGuard mounted;
    // Rises by one with every build; a mutation that remembers an older number knows that a newer
    // build has taken over.
    int loadGeneration = 0;
};

namespace {

using Presets = ZRowList<FeedbackFilterPreset>;

// Kept in a provider of its own, so the generation goes on counting across builds instead of
// starting again at 0.
const ZProvider<std::shared_ptr<FeedbackFilterPresetsNotifier::View>> presetsViewProvider{
    QStringLiteral("feedbackFilterPresetsViewProvider"),
    [](ZRef &ref) { return std::make_shared<FeedbackFilterPresetsNotifier::View>(ref.container()); }};

const QString kTimeoutMessage = QStringLiteral("Saved filter loading timed out");

// The active restaurant as the container holds it now, without waiting: none while it loads or failed.
std::optional<RestaurantModel> presentRestaurant(const FeedbackFilterPresetsNotifier::View &view)
{
    if (!view.mounted)
        return std::nullopt;
    const ZAsyncValue<std::optional<RestaurantModel>> active = view.container.read(restaurantNotifierProvider);
    if (!active.isData())
        return std::nullopt;
    // The data can itself be empty, so none also stands for a loaded answer without an active
    // restaurant.
    return *active.valueOrNull();
}

// What a mutation notes when it starts, to be compared after each wait.
struct Request {
    int generation = 0;
    QString restaurantId;
};

// Both comparisons are needed. A request from generation 3 is out of date once a rebuild makes it
// 4, even for the same restaurant; and the restaurant may have changed before the next build has
// raised the number. A restaurant that is loading again counts as not current too.
bool isCurrent(const FeedbackFilterPresetsNotifier::View &view, const Request &request)
{
    const std::optional<RestaurantModel> active = presentRestaurant(view);
    return view.mounted && view.loadGeneration == request.generation && active && active->id() == request.restaurantId;
}

// A newer build may have read the rows before this mutation changed them, so its list is loaded
// again. If another restaurant is active by now, its list is not affected and stays.
void reloadAfterStaleMutation(const FeedbackFilterPresetsNotifier::View &view, const Request &request)
{
    const std::optional<RestaurantModel> active = presentRestaurant(view);
    if (active && active->id() == request.restaurantId)
        view.container.invalidate(feedbackFilterPresetsNotifierProvider);
}

// The restaurant's presets from the holder's present list, else from `starting` (with the count of the rows its
// load could not read).
Presets listOfRestaurant(const ZAsyncValue<Presets> &present, const Presets &starting, const QString &restaurantId)
{
    // A held value wins even while it is being reloaded. The skipped count is taken over whole, as
    // unreadable rows cannot be assigned to a restaurant.
    const Presets &source = present.hasValue() ? *present.valueOrNull() : starting;
    Presets own{.rows = {}, .skipped = source.skipped};
    for (const FeedbackFilterPreset &preset : source.rows) {
        if (preset.restaurantId() == restaurantId)
            own.rows.append(preset);
    }
    return own;
}

// The holder's next outcome: its next settled state, or a failure that a retry now waits on (a build that failed
// and will be tried again has an outcome all the same). The failure the holder shows already does not count.
// With a limit, no outcome within it fails with the load's time-out; the listener goes with the wait either way.
QCoro::Task<Presets> nextOutcome(std::shared_ptr<FeedbackFilterPresetsNotifier::View> view,
                                 std::optional<std::chrono::milliseconds> limit = std::nullopt)
{
    if (!view->mounted)
        throw ZStateError(QStringLiteral("The provider container was disposed."));
    ZProviderContainer &container = view->container;
    // Taken before listening starts. Exception pointers compare by the exception object, so a new
    // failure with the same message still counts as new.
    const std::exception_ptr shown = container.read(feedbackFilterPresetsNotifierProvider).error();
    ZCompletion<Presets> outcome;
    ZSubscription subscription =
        container.listen(feedbackFilterPresetsNotifierProvider,
                         [outcome, shown](const auto &, const ZAsyncValue<Presets> &state) mutable {
                             // The error is tested before the loading flag, because a failed build
                             // that waits for its retry may show both. A value that is merely kept
                             // during a reload is passed over until loading ends.
                             if (state.hasError() && state.error() != shown)
                                 outcome.fail(state.error());
                             else if (!state.isLoading() && state.hasValue())
                                 outcome.complete(*state.valueOrNull());
                         });
    // Declared outside the `if`, so the handle lives as long as the wait.
    ZScheduledTask deadline;
    if (limit) {
        deadline = zDefaultScheduler()->schedule(*limit, [outcome, limit]() mutable {
            outcome.fail(std::make_exception_ptr(TimeoutException(kTimeoutMessage, *limit)));
        });
    }
    QCoro::Task<Presets> waiting = outcome.wait();
    co_return co_await std::move(waiting);
}

QCoro::Task<void> reportAndRethrow(std::shared_ptr<FeedbackFilterPresetsNotifier::View> view,
                                   std::shared_ptr<QuenlarLogger> logger, QString context, std::exception_ptr failure)
{
    // After the container is gone the report is left out, but the failure still reaches the
    // caller.
    if (view->mounted) {
        QCoro::Task<void> reporting = ZAppError::report(*logger, failure, {}, context);
        co_await std::move(reporting);
    }
    std::rethrow_exception(failure);
}

} // namespace

// Ten seconds, used for the preset load and for a save's wait for a new outcome. The time spent
// waiting for the active restaurant is not part of it.
const ZProvider<std::chrono::milliseconds> feedbackFilterPresetLoadTimeoutProvider{
    QStringLiteral("feedbackFilterPresetLoadTimeoutProvider"),
    [](ZRef &) { return std::chrono::milliseconds(10'000); }};

const ZAsyncNotifierProvider<FeedbackFilterPresetsNotifier> feedbackFilterPresetsNotifierProvider{
    QStringLiteral("feedbackFilterPresetsNotifierProvider")};

QCoro::Task<Presets> loadFeedbackFilterPresetsWithTimeout(QCoro::Task<Presets> load, std::chrono::milliseconds limit)
{
    // A limit of zero or less fails at once, without awaiting `load`.
    if (limit <= std::chrono::milliseconds::zero())
        throw TimeoutException(kTimeoutMessage, limit);
    QCoro::Task<Presets> limited = withTimeout(std::move(load), limit, kTimeoutMessage);
    co_return co_await std::move(limited);
}

// Chooses the list a save builds on. During a load it waits, and after a time-out makes do with
// the older value or an empty list. A settled value is taken as it is, and a shown time-out gives
// an empty list. With any other shown failure it waits for a new outcome.
QCoro::Task<Presets> resolveFeedbackFilterPresetsForSave(ZAsyncValue<Presets> state, FeedbackFilterPresetsAwait pending,
                                                         FeedbackFilterPresetsAwait next)
{
    if (state.isLoading()) {
        std::exception_ptr failure;
        try {
            QCoro::Task<Presets> waiting = pending();
            co_return co_await std::move(waiting);
        } catch (...) {
            failure = std::current_exception();
        }
        // Any failure but a time-out ends the save here, before a row is created.
        if (!isTimeoutFailure(failure))
            std::rethrow_exception(failure);
        co_return state.hasValue() ? *state.valueOrNull() : Presets();
    }
    if (state.hasValue() && !state.hasError())
        co_return *state.valueOrNull();
    if (!state.hasError())
        co_return Presets();
    if (isTimeoutFailure(state.error()))
        co_return Presets();
    // Only a time-out is caught, so a new failure of another kind reaches the caller in place of
    // the one shown.
    try {
        QCoro::Task<Presets> waiting = next();
        co_return co_await std::move(waiting);
    } catch (const TimeoutException &) {
        // No new result within the load limit: the failure that is shown is the save's failure too.
    }
    std::rethrow_exception(state.error());
}

// More lenient than the save: no failed load stops a deletion. The row's id is already known, and
// the starting list serves only to rebuild the held one.
QCoro::Task<Presets> resolveFeedbackFilterPresetsForDelete(ZAsyncValue<Presets> state,
                                                           FeedbackFilterPresetsAwait pending)
{
    if (state.isLoading()) {
        try {
            QCoro::Task<Presets> waiting = pending();
            co_return co_await std::move(waiting);
        } catch (...) {}
        co_return state.hasValue() ? *state.valueOrNull() : Presets();
    }
    if (state.hasValue() && !state.hasError())
        co_return *state.valueOrNull();
    co_return Presets();
}

QCoro::Task<Presets> FeedbackFilterPresetsNotifier::build()
{
    _view = ref().read(presetsViewProvider);
    const auto view = _view;
    // Raised before the first wait, so mutations already under way find themselves out of date as
    // soon as a build begins.
    const int generation = ++view->loadGeneration;
    const auto logger = ref().read(loggerProvider);
    const auto repository = ref().read(feedbackFilterPresetRepositoryProvider);
    const std::chrono::milliseconds limit = ref().read(feedbackFilterPresetLoadTimeoutProvider);
    logger->d(QStringLiteral("FeedbackFilterPresetsNotifier.build: generation=") + QString::number(generation));
    QCoro::Task<std::optional<RestaurantModel>> activeTask = ref().watchFuture(restaurantNotifierProvider);
    const std::optional<RestaurantModel> restaurant = co_await std::move(activeTask);
    // Without an active restaurant the list is empty and the backend is not asked for presets.
    if (!restaurant)
        co_return Presets();
    QCoro::Task<Presets> load = loadFeedbackFilterPresetsWithTimeout(repository->getPresets(restaurant->id()), limit);
    co_return co_await std::move(load);
}

// None means that nothing was created: the name was blank, no restaurant was present, or the
// request was out of date before the insert. Once the row is stored it is returned, even if the
// held list has moved on.
QCoro::Task<std::optional<FeedbackFilterPreset>> FeedbackFilterPresetsNotifier::savePreset(QString name,
                                                                                           FeedbackFiltersState filters)
{
    const ZOwnerGuard alive = keepAlive();
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        co_return std::nullopt;
    // The coroutine keeps its own share of the View and, after its waits, reaches the list through
    // the container.
    const auto view = _view;
    const std::optional<RestaurantModel> restaurant = presentRestaurant(*view);
    if (!restaurant)
        co_return std::nullopt;
    const Request request{view->loadGeneration, restaurant->id()};
    const auto logger = ref().read(loggerProvider);
    const auto repository = ref().read(feedbackFilterPresetRepositoryProvider);
    const std::chrono::milliseconds limit = ref().read(feedbackFilterPresetLoadTimeoutProvider);
    const ZAsyncValue<Presets> startState = state();

    std::exception_ptr failure;
    std::optional<FeedbackFilterPreset> created;
    try {
        // The preset load under way has its own limit, so `pending` adds none. After a failure a
        // new build may never come, so that wait needs one.
        FeedbackFilterPresetsAwait pending = [view] { return nextOutcome(view); };
        FeedbackFilterPresetsAwait nextAfterError = [view, limit] { return nextOutcome(view, limit); };
        QCoro::Task<Presets> resolving = resolveFeedbackFilterPresetsForSave(startState, pending, nextAfterError);
        const Presets starting = co_await std::move(resolving);
        // Nothing has been written yet, so stopping here needs no reload, unlike the same check
        // after the insert.
        if (!isCurrent(*view, request))
            co_return std::nullopt;
        QCoro::Task<FeedbackFilterPreset> creating = repository->createPreset(filters, trimmed, request.restaurantId);
        created.emplace(co_await std::move(creating));
        if (!isCurrent(*view, request)) {
            reloadAfterStaleMutation(*view, request);
            co_return created;
        }
        const auto holder = view->container.readNotifier(feedbackFilterPresetsNotifierProvider);
        // The holder's state is read after the insert, so changes made to the list in the meantime
        // are kept.
        Presets next = listOfRestaurant(holder->state(), starting, request.restaurantId);
        // A load that finished during the insert may already hold the new row. Removing it by id
        // first keeps it in the list once, and appending puts the newest last.
        next.rows.removeIf([&](const FeedbackFilterPreset &preset) { return preset.id() == created->id(); });
        next.rows.append(*created);
        holder->setState(ZAsyncValue<Presets>::data(std::move(next)));
        co_return created;
    } catch (...) {
        // co_await is not allowed inside a handler, so the failure is kept and reported after it.
        failure = std::current_exception();
    }
    QCoro::Task<void> reported =
        reportAndRethrow(view, logger, QStringLiteral("FeedbackFilterPresetsNotifier.savePreset failed"), failure);
    // This await ends by throwing, so a failed save reaches the caller as a failure and not as
    // none.
    co_await std::move(reported);
    co_return std::nullopt;
}

// Completion alone does not prove a deletion: the call also returns quietly without a present
// restaurant or when the request is out of date before the backend is asked.
QCoro::Task<void> FeedbackFilterPresetsNotifier::deletePreset(FeedbackFilterPreset preset)
{
    const ZOwnerGuard alive = keepAlive();
    const auto view = _view;
    const std::optional<RestaurantModel> restaurant = presentRestaurant(*view);
    if (!restaurant)
        co_return;
    const Request request{view->loadGeneration, restaurant->id()};
    const auto logger = ref().read(loggerProvider);
    const auto repository = ref().read(feedbackFilterPresetRepositoryProvider);
    const ZAsyncValue<Presets> startState = state();

    std::exception_ptr failure;
    try {
        FeedbackFilterPresetsAwait pending = [view] { return nextOutcome(view); };
        QCoro::Task<Presets> resolving = resolveFeedbackFilterPresetsForDelete(startState, pending);
        const Presets starting = co_await std::move(resolving);
        if (!isCurrent(*view, request))
            co_return;
        const auto holder = view->container.readNotifier(feedbackFilterPresetsNotifierProvider);
        // A preset of another restaurant is not deleted; the held list is only narrowed to the
        // active restaurant's presets.
        if (preset.restaurantId() != request.restaurantId) {
            holder->setState(
                ZAsyncValue<Presets>::data(listOfRestaurant(holder->state(), starting, request.restaurantId)));
            co_return;
        }
        // The backend comes first, so a failed deletion leaves the held list as it was.
        QCoro::Task<void> deleting = repository->deletePreset(preset.id(), request.restaurantId);
        co_await std::move(deleting);
        if (!isCurrent(*view, request)) {
            reloadAfterStaleMutation(*view, request);
            co_return;
        }
        // Read again after the wait, so the change goes to the notifier the container has now.
        const auto current = view->container.readNotifier(feedbackFilterPresetsNotifierProvider);
        Presets next = listOfRestaurant(current->state(), starting, request.restaurantId);
        // Matching by id removes nothing if a reload has already dropped the row.
        next.rows.removeIf([&](const FeedbackFilterPreset &item) { return item.id() == preset.id(); });
        current->setState(ZAsyncValue<Presets>::data(std::move(next)));
        co_return;
    } catch (...) {
        failure = std::current_exception();
    }
    QCoro::Task<void> reported =
        reportAndRethrow(view, logger, QStringLiteral("FeedbackFilterPresetsNotifier.deletePreset failed"), failure);
    co_await std::move(reported);
}
