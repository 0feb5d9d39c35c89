#pragma once

#include "features/dashboard/domain/dashboard_stats.h"
#include "features/feedback/domain/feedback_model.h"

#include <QString>

#include <memory>

// The dashboard's statistics folded one feedback at a time, so that a long period never has to be held in
// memory: add() each feedback in the period's order (oldest first), page after page, then finish(). What it keeps
// does not grow with the number of feedbacks: per category the sums and counts of DashboardStats and the five
// strongest distinct quotes so far. DashboardStats::fromFeedbacks folds its list through this same accumulator.
//
// A page can also be folded on its own, apart and at the same time as the others (forPart()), and appended in its
// turn (append()): the statistics are then the same to the bit as those of its feedbacks added one by one there.
class DashboardStatsAccumulator {
public:
    DashboardStatsAccumulator();
    // An accumulator for a run of feedbacks to be appended to another one later. Besides the tallies it keeps each
    // number its sums were made of (a few per feedback), so that the sums they go into come out as if each
    // feedback had been added there.
    static DashboardStatsAccumulator forPart();
    ~DashboardStatsAccumulator();
    DashboardStatsAccumulator(DashboardStatsAccumulator &&) noexcept;
    DashboardStatsAccumulator &operator=(DashboardStatsAccumulator &&) noexcept;

    void add(const FeedbackModel &feedback);
    // Folds in the feedbacks added to `part` (an accumulator made by forPart()), as if they were added here now,
    // after those added so far.
    void append(const DashboardStatsAccumulator &part);
    // How many feedbacks were added.
    int count() const;
    // The statistics of every feedback added, for `period` (the empty statistics when none was).
    DashboardStats finish(DashboardPeriod period) const;

private:
    struct Tallies;
    std::unique_ptr<Tallies> _tallies;
};
