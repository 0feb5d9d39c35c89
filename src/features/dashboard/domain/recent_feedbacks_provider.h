#pragma once

#include "features/feedback/domain/feedback_model.h"
#include "platform/backend/row_list.h"
#include "platform/state/future_provider_family.h"

#include <QList>
#include <QString>

// The five newest feedbacks of one restaurant, whatever the period (ZDashboardRepository::getRecentFeedbacks, each
// row read by FeedbackModel::fromJson; a row that does not read is left out and counted), one entry per restaurant
// id. An entry reads while something watches it, and again when it is invalidated (a newer read overtakes an older
// one); a failed read is its error at once, without retries. It is disposed one turn after the last watcher went.
extern const ZFutureProviderFamily<ZRowList<FeedbackModel>, QString> recentFeedbacksProvider;
