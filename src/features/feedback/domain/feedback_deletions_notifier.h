#pragma once

#include "platform/state/notifier.h"
#include "platform/state/notifier_provider.h"

// How many feedbacks this container has deleted: it changes on every deletion, also one whose answer was lost. What
// counts feedback elsewhere (statistics, summaries) watches it and loads again; feedback names none of them.
class FeedbackDeletionsNotifier : public ZNotifier<int> {
public:
    int build() override { return 0; }

    void recordDeletion() { setState(state() + 1); }
};

extern const ZNotifierProvider<FeedbackDeletionsNotifier> feedbackDeletionsProvider;
