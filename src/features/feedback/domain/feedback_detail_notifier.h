#pragma once

#include "features/feedback/domain/feedback_model.h"
#include "platform/state/future_provider_family.h"

#include <QString>

#include <optional>

// One feedback by id for the detail views, none when no row has it. Each member is dropped once no view watches
// it (opening the detail again loads it anew); a failed load is retried by the standard rule.
extern const ZFutureProviderFamily<std::optional<FeedbackModel>, QString> feedbackDetailNotifierProvider;
