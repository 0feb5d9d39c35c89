#pragma once

#include "features/feedback/domain/feedback_category.h"
#include "features/feedback/domain/feedback_filters_state.h"

#include <QString>
#include <QUrlQuery>

#include <optional>

// The feed's filters as they travel in its address (links from the dashboard, the selected feedback of the
// wide layout).
struct FeedbackFeedLocationArgs {
    std::optional<QString> selectedFeedbackId;
    std::optional<FeedbackCategory> category;
    std::optional<FeedbackPolarityScope> polarity;
    std::optional<FeedbackPeriodScope> period;
};

// "/feedback" with the query parameters id, category, polarity ("positive", "neutral", "negative", "issues"; none
// for all) and period ("24h", "7d", "30d"; none for all), in this order and each percent-encoded; plain
// "/feedback" when none is set. An empty selected id counts as none.
QString feedbackFeedLocation(const FeedbackFeedLocationArgs &args = {});

// What the feed's address asks for: each key read case-sensitively, none when absent; a polarity or period word
// that is not known reads as `all`, a category id that is not known as none.
FeedbackFeedLocationArgs parseFeedbackFeedQuery(const QUrlQuery &query);
