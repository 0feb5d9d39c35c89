#pragma once

#include "platform/time/instant.h"

#include <QString>

class FeedbackModel;

// The feed's position right after one feedback: its creation time and id. The next page continues after it.
struct FeedbackPageCursor {
    ZInstant createdAt;
    QString id;

    static FeedbackPageCursor after(const FeedbackModel &feedback);

    friend bool operator==(const FeedbackPageCursor &, const FeedbackPageCursor &) = default;
};
