/*
 * Holds the feed's current filters as one immutable FeedbackFiltersState and replaces it whole on
 * each change. The setters log the new value, copy the state with one field changed and publish
 * the copy through setState. While building, the notifier also subscribes to the selected
 * restaurant, and a change there can drop the table filter without a setter being called.
 */
#include "features/feedback/domain/feedback_filters_notifier.h"

#include "features/restaurant/domain/selected_restaurant_id_notifier.h"
#include "providers/data_providers.h"
#include "utils/quenlar_logger.h"

#include <algorithm>

const ZNotifierProvider<FeedbackFiltersNotifier> feedbackFiltersNotifierProvider{
    QStringLiteral("feedbackFiltersNotifierProvider"), {.perUser = true}};

FeedbackFiltersState FeedbackFiltersNotifier::build()
{
    // The first notice (the current value) only remembers the restaurant: nothing can be cleared before the
    // state exists.
    ref().listen(
        selectedRestaurantIdProvider,
        [this](const auto &, const ZAsyncValue<std::optional<QString>> &next) {
            // Loading, failed and empty selections are skipped, so the last real id stays
            // remembered: going from A to none and then to B still counts as a change from A to B.
            if (next.isLoading() || next.hasError() || !next.hasValue() || !*next.valueOrNull())
                return;
            _onSelectedRestaurant(*next.valueOrNull());
        },
        ZListenOptions{.fireImmediately = true});
    return FeedbackFiltersState::defaults();
}

void FeedbackFiltersNotifier::_onSelectedRestaurant(const std::optional<QString> &restaurantId)
{
    // The old id is copied before it is overwritten, and the new one is stored even when nothing
    // gets cleared, so the next notice compares with the latest restaurant.
    const std::optional<QString> previous = _lastRestaurantId;
    _lastRestaurantId = restaurantId;
    if (!previous || previous == restaurantId || !isAlive())
        return;
    // Before the build has returned there is no state to clear yet.
    std::optional<FeedbackFiltersState> current;
    try {
        current = state();
    } catch (...) {
        return;
    }
    // Without a table filter there is nothing to drop, so listeners are not given a new state.
    if (!current->tableId())
        return;
    _log(QStringLiteral("FeedbackFiltersNotifier: restaurant changed, table filter cleared"));
    setState(current->copyWith({.clearTableId = true}));
}

void FeedbackFiltersNotifier::_log(const QString &line) { ref().read(loggerProvider)->d(line); }

void FeedbackFiltersNotifier::setPeriod(FeedbackPeriodScope period)
{
    _log(QStringLiteral("FeedbackFiltersNotifier.setPeriod: ") + FeedbackFilterNames::logText(period));
    setState(state().copyWith({.period = period}));
}

void FeedbackFiltersNotifier::setRating(FeedbackRatingScope rating)
{
    _log(QStringLiteral("FeedbackFiltersNotifier.setRating: ") + FeedbackFilterNames::logText(rating));
    setState(state().copyWith({.rating = rating}));
}

void FeedbackFiltersNotifier::setPolarity(FeedbackPolarityScope polarity)
{
    _log(QStringLiteral("FeedbackFiltersNotifier.setPolarity: ") + FeedbackFilterNames::logText(polarity));
    setState(state().copyWith({.polarity = polarity}));
}

void FeedbackFiltersNotifier::setCategory(FeedbackFilter category)
{
    _log(QStringLiteral("FeedbackFiltersNotifier.setCategory: ") + FeedbackFilterNames::logText(category));
    setState(state().copyWith({.category = category}));
}

void FeedbackFiltersNotifier::setTableId(std::optional<QString> tableId)
{
    _log(QStringLiteral("FeedbackFiltersNotifier.setTableId: ") + tableId.value_or(QStringLiteral("null")));
    // copyWith reads an empty tableId as "leave unchanged", so clearing the table has to be asked
    // for through clearTableId.
    setState(state().copyWith({.tableId = tableId, .clearTableId = !tableId}));
}

FeedbackFiltersApplyResult FeedbackFiltersNotifier::applyPreset(const FeedbackFiltersState &filters,
                                                                const QList<TableModel> &tables, bool tablesLoaded)
{
    const std::optional<QString> &tableId = filters.tableId();
    // While the tables are not loaded, a missing id proves nothing and the table is kept. A loaded
    // but empty list does count, and drops it.
    const bool tableStays =
        !tableId || !tablesLoaded
        || std::any_of(tables.begin(), tables.end(), [&](const TableModel &table) { return table.id() == *tableId; });
    setState(tableStays ? filters : filters.copyWith({.clearTableId = true}));
    return FeedbackFiltersApplyResult{.tableMissing = !tableStays};
}
