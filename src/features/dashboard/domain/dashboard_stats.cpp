/*
 * Builds dashboard statistics from a feedback list or from none. fromFeedbacks adds the list in
 * order to an accumulator, whose finish falls back on empty when nothing was added.
 */
#include "features/dashboard/domain/dashboard_stats.h"

#include "features/dashboard/domain/dashboard_stats_accumulator.h"

DashboardStats DashboardStats::fromFeedbacks(const QList<FeedbackModel> &feedbacks, DashboardPeriod period)
{
    DashboardStatsAccumulator accumulator;
    for (const FeedbackModel &feedback : feedbacks)
        accumulator.add(feedback);
    return accumulator.finish(period);
}

DashboardStats DashboardStats::empty(DashboardPeriod period)
{
    DashboardStats stats;
    stats.period = period;
    // Both lists follow the order of all(), so equal indexes mean the same category.
    for (const FeedbackCategory category : FeedbackCategoryX::all()) {
        GuestTagCategoryStat direct;
        direct.category = category;
        stats.guestTagStats.append(direct);
        ExpandedCategoryStat expanded;
        expanded.category = category;
        stats.expandedStats.append(expanded);
    }
    return stats;
}
