#pragma once

#include "features/feedback/domain/feedback_model.h"

#include <QList>

// The feed as its page shows it: the feedbacks loaded so far, newest first, and where their paging stands.
struct FeedbackFeed {
    QList<FeedbackModel> items;
    // The rows of the pages in the list that could not be read.
    int skippedCount = 0;
    // False once a page came back empty or short.
    bool hasMore = true;
    // The next page is being read.
    bool isLoadingMore = false;

    friend bool operator==(const FeedbackFeed &, const FeedbackFeed &) = default;
};
