#pragma once

#include "features/feedback/domain/feedback_category.h"

// What guests ticked for one category: the feedbacks that ticked it as good and as bad, their sum, that sum's share
// of all ticks of the period and the good ones' share of the sum (percentages from 0 to 100, 0 where the divisor
// is 0). Equal when all six fields are equal.
struct GuestTagCategoryStat {
    FeedbackCategory category = FeedbackCategory::food;
    int positiveCount = 0;
    int negativeCount = 0;
    int totalCount = 0;
    double share = 0.0;
    double positiveShare = 0.0;

    friend bool operator==(const GuestTagCategoryStat &, const GuestTagCategoryStat &) = default;
};
