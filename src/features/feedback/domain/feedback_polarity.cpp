/*
 * Asks the guest's own bad tag first, so a ticked category counts whatever the analysis says.
 */
#include "features/feedback/domain/feedback_polarity.h"

#include "features/feedback/domain/feedback_model.h"

bool hasNegativeIssueSignal(const FeedbackModel &feedback, FeedbackCategory category)
{
    if (feedback.negativeTags().contains(category))
        return true;
    // Without this check the next line would read from an empty analysis.
    if (!feedback.aiAnalysis())
        return false;
    const FeedbackCategoryAnalysis verdict = feedback.aiAnalysis()->analysisFor(category);
    return verdict.mentioned()
           && (verdict.polarity() == FeedbackPolarity::negative || verdict.polarity() == FeedbackPolarity::mixed);
}
