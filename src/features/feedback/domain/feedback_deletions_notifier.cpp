#include "features/feedback/domain/feedback_deletions_notifier.h"

const ZNotifierProvider<FeedbackDeletionsNotifier> feedbackDeletionsProvider{
    QStringLiteral("feedbackDeletionsProvider")};
