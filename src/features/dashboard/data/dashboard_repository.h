#pragma once

#include "features/dashboard/domain/dashboard_period.h"
#include "features/dashboard/domain/dashboard_stats.h"
#include "features/dashboard/domain/rating_trend_point.h"
#include "platform/backend/postgrest_query_builder.h"

#include <nlohmann/json.hpp>

#include <QList>
#include <QString>

#include <QCoroTask>

#include <functional>
#include <memory>

class QuenlarLogger;
class ZAbortTrigger;
class ZSupabaseDataSource;

// The dashboard's reads of a restaurant's feedback (backend table `feedbacks`). The statistics are computed here
// from plain rows: every row of the period is read page by page (ZPagedRead), each page folded into statistics of
// its own on a worker thread as it arrives (its records dropped one by one) and those appended in page order, so no
// more than the bodies of the read's window and the tallies of its pages are ever held. A failed page fails the
// whole call; a row FeedbackModel::fromJson
// rejects is left out of the statistics and counted in them, one the trend cannot read is left out of the trend. The
// repository keeps no state, so calls may overlap.
class ZDashboardRepository {
public:
    static constexpr int kRecentFeedbackCount = 5;

    ZDashboardRepository(std::shared_ptr<ZSupabaseDataSource> dataSource, std::shared_ptr<QuenlarLogger> logger);

    // The statistics of the restaurant's feedback in `period`. When `cancel` fires, every page in flight is aborted
    // and the call fails with RequestAbortedException.
    QCoro::Task<DashboardStats> getDashboardStats(const QString &restaurantId, DashboardPeriod period,
                                                  std::shared_ptr<ZAbortTrigger> cancel = {}) const;
    // The average rating per local day of the period, oldest day first; days without feedback have no point.
    QCoro::Task<QList<RatingTrendPoint>> getRatingTrend(const QString &restaurantId, DashboardPeriod period) const;
    // The restaurant's five newest rows (any period), newest first, as the backend sent them.
    QCoro::Task<QList<nlohmann::json>> getRecentFeedbacks(const QString &restaurantId) const;

    const std::shared_ptr<ZSupabaseDataSource> &dataSource() const { return _dataSource; }
    const std::shared_ptr<QuenlarLogger> &logger() const { return _logger; }

private:
    // The coroutines hold their collaborators by value, so a call outlives the repository object safely.
    static QCoro::Task<DashboardStats> _stats(std::shared_ptr<ZSupabaseDataSource> dataSource,
                                              std::shared_ptr<QuenlarLogger> logger, QString restaurantId,
                                              DashboardPeriod period, std::shared_ptr<ZAbortTrigger> cancel);
    static QCoro::Task<QList<RatingTrendPoint>> _trend(std::shared_ptr<ZSupabaseDataSource> dataSource,
                                                       std::shared_ptr<QuenlarLogger> logger, QString restaurantId,
                                                       DashboardPeriod period);
    static QCoro::Task<QList<nlohmann::json>> _recent(std::shared_ptr<ZSupabaseDataSource> dataSource,
                                                      std::shared_ptr<QuenlarLogger> logger, QString restaurantId);

    std::shared_ptr<ZSupabaseDataSource> _dataSource;
    std::shared_ptr<QuenlarLogger> _logger;
};
