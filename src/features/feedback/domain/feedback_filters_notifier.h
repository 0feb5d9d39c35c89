#pragma once

#include "features/feedback/domain/feedback_filters_state.h"
#include "features/qr_codes/domain/table_model.h"
#include "platform/state/notifier.h"
#include "platform/state/notifier_provider.h"

#include <QList>
#include <QString>

#include <optional>

// The outcome of applying saved filters: whether their table no longer exists (and was left out).
struct FeedbackFiltersApplyResult {
    bool tableMissing = false;
};

// The feed's filters, kept while the owner stays signed in (they survive leaving the feed). Each setter replaces one
// filter. When the selected restaurant changes from one to another, a table filter (a table of the old
// restaurant) is cleared; the other filters stay.
class FeedbackFiltersNotifier : public ZNotifier<FeedbackFiltersState> {
public:
    FeedbackFiltersState build() override;

    void setPeriod(FeedbackPeriodScope period);
    void setRating(FeedbackRatingScope rating);
    void setPolarity(FeedbackPolarityScope polarity);
    void setCategory(FeedbackFilter category);
    // None clears the table filter.
    void setTableId(std::optional<QString> tableId);
    // Replaces every filter by `filters`. Their table stays unless the table list is loaded and has no table of
    // that id; then it is left out and the result says so.
    FeedbackFiltersApplyResult applyPreset(const FeedbackFiltersState &filters, const QList<TableModel> &tables,
                                           bool tablesLoaded);

private:
    void _onSelectedRestaurant(const std::optional<QString> &restaurantId);
    void _log(const QString &line);

    std::optional<QString> _lastRestaurantId;
};

extern const ZNotifierProvider<FeedbackFiltersNotifier> feedbackFiltersNotifierProvider;
