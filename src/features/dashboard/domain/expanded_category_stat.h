#pragma once

#include "features/dashboard/domain/issue_evidence.h"
#include "features/feedback/domain/feedback_category.h"

#include <QList>

// Guests' ticks and the AI analysis together for one category:
//   positiveCount, negativeCount  feedbacks that ticked the category as good, as bad;
//   aiMentionCount                feedbacks whose analysis mentions it; aiCount those of them without either tick;
//   signalCount                   feedbacks with a tick either way or a mention;
//   positiveWeight, negativeWeight  1 per tick plus the mention's confidence (kept within 0.15 to 1, split in half
//                                 for a mixed tone);
//   positiveShare                 the positive weight's share of both weights, in percent (0 without weight);
//   negativeSignalCount           feedbacks with a negative issue signal for the category, and the average rating
//                                 of those (averageRatingWithIssue) and of all others (averageRatingWithoutIssue);
//   evidences                     up to five distinct quotes behind the issue, strongest first.
// Equal when all thirteen fields are equal.
struct ExpandedCategoryStat {
    FeedbackCategory category = FeedbackCategory::food;
    int positiveCount = 0;
    int negativeCount = 0;
    int aiMentionCount = 0;
    int aiCount = 0;
    int signalCount = 0;
    double positiveWeight = 0.0;
    double negativeWeight = 0.0;
    double positiveShare = 0.0;
    int negativeSignalCount = 0;
    double averageRatingWithIssue = 0.0;
    double averageRatingWithoutIssue = 0.0;
    QList<IssueEvidence> evidences;

    friend bool operator==(const ExpandedCategoryStat &, const ExpandedCategoryStat &) = default;
};
