#pragma once

#include "features/feedback/domain/feedback_category_analysis.h"
#include "platform/time/instant.h"

#include <QString>

// One guest quote behind a category's issue: which feedback it comes from, the quote (trimmed, at most 180 UTF-16
// code units and "…"), that feedback's rating and time, how strongly the quote supports the issue, and the AI's
// tone for the category in that feedback (negative when the feedback has no analysis). Equal when all six fields
// are equal.
struct IssueEvidence {
    QString feedbackId;
    QString quote;
    qint64 rating = 0;
    double weight = 0.0;
    FeedbackPolarity polarity = FeedbackPolarity::negative;
    ZInstant createdAt;

    friend bool operator==(const IssueEvidence &, const IssueEvidence &) = default;
};
