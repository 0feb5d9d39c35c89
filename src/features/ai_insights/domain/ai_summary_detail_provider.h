#pragma once

#include "features/ai_insights/domain/ai_summary_model.h"
#include "platform/state/future_provider_family.h"

#include <QString>

#include <optional>

// One summary of the active restaurant by id: a weekly or current-week summary, or none (no active restaurant,
// another restaurant's summary, another period type, a deleted one). Rebuilt when the active restaurant changes;
// each entry is disposed when nothing watches it.
extern const ZFutureProviderFamily<std::optional<AISummaryModel>, QString> aiSummaryDetailNotifierProvider;
