/*
 * Pairs the time with the id, so feedbacks created at the same moment still give different
 * cursors.
 */
#include "features/feedback/domain/feedback_page_cursor.h"

#include "features/feedback/domain/feedback_model.h"

FeedbackPageCursor FeedbackPageCursor::after(const FeedbackModel &feedback)
{
    return FeedbackPageCursor{feedback.createdAt(), feedback.id()};
}
