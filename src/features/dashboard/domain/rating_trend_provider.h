#pragma once

#include "features/dashboard/domain/rating_trend_point.h"
#include "features/dashboard/domain/rating_trend_request.h"
#include "platform/state/future_provider_family.h"

#include <QList>

// The rating trend of one restaurant and period (ZDashboardRepository::getRatingTrend), one entry per request. An
// entry reads while something watches it, and again when it is invalidated (a newer read overtakes an older one);
// a failed read is its error at once, without retries. It is disposed one turn after the last watcher went.
extern const ZFutureProviderFamily<QList<RatingTrendPoint>, RatingTrendRequest> ratingTrendProvider;
