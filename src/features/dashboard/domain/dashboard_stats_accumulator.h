#pragma once

#include "features/dashboard/domain/dashboard_stats.h"
#include "features/feedback/domain/feedback_model.h"

#include <QString>

#include <memory>

// The dashboard's statistics folded one feedback at a time, so that a long period never has to be held in
// memory: add() each feedback in the period's order (oldest first), page after page, then finish(). What it keeps
// does not grow with the number of feedbacks: per category the sums and counts of DashboardStats and the five
// strongest distinct quotes so far. DashboardStats::fromFeedbacks folds its list through this same accumulator.
class DashboardStatsAccumulator {
public:
    DashboardStatsAccumulator();
    ~DashboardStatsAccumulator();
    DashboardStatsAccumulator(DashboardStatsAccumulator &&) noexcept;
    DashboardStatsAccumulator &operator=(DashboardStatsAccumulator &&) noexcept;

    void add(const FeedbackModel &feedback);
    // How many feedbacks were added.
    int count() const;
    // The statistics of every feedback added, for `period` (the empty statistics when none was).
    DashboardStats finish(DashboardPeriod period) const;

private:
    struct Tallies;
    std::unique_ptr<Tallies> _tallies;
};
