#pragma once

#include "platform/state/notifier.h"
#include "platform/state/notifier_provider.h"

#include <QString>

#include <QCoroTask>

// How many feedbacks this container has deleted: it changes on every deletion, also one whose answer was lost. What
// counts feedback elsewhere (statistics, summaries) watches it and loads again; feedback names none of them.
class FeedbackDeletionsNotifier : public ZNotifier<int> {
public:
    int build() override { return 0; }

    // Deletes the feedback; then the feed loads again and the count changes. A failed deletion rethrows, and as its
    // answer may have been lost after the row went, the feed and that feedback's detail load again too.
    QCoro::Task<void> deleteFeedback(QString feedbackId);

private:
    void _recordDeletion();
};

extern const ZNotifierProvider<FeedbackDeletionsNotifier> feedbackDeletionsProvider;
