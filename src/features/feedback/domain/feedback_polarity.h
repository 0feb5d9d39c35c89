#pragma once

#include "features/feedback/domain/feedback_category.h"

class FeedbackModel;

// The negative issue signal of a feedback for a category, on which the dashboard's category statistics and
// evidence stand: the guest ticked the category as bad, or the AI analysis mentions it with a negative or mixed
// tone. Good tags, unmentioned verdicts and the `none` polarity never count.
bool hasNegativeIssueSignal(const FeedbackModel &feedback, FeedbackCategory category);
