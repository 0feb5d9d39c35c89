#pragma once

#include "features/dashboard/domain/dashboard_period.h"
#include "features/dashboard/domain/expanded_category_stat.h"
#include "features/dashboard/domain/guest_tag_category_stat.h"
#include "features/feedback/domain/feedback_model.h"

#include <QList>
#include <QString>

// The dashboard's statistics of one period, computed from the period's feedback alone (no clock, no backend):
//   totalFeedbacks, averageRating     how many feedbacks, and their average rating;
//   taggedFeedbacks, taggedShare      those with at least one tick either way, and their share in percent;
//   totalTagSelections                every tick of every feedback, repeats included;
//   guestTagStats, expandedStats      one record per category in category order (direct ticks; ticks and AI);
//   topGuestTags                      the two most ticked categories;
//   strongestCategories               the two with the highest positive share among those with signals;
//   weakestCategories                 the two with the lowest positive share among those with negative weight;
//   period                            the period the statistics were asked for, as given;
//   skippedFeedbacks                  the period's rows that could not be read, in none of the figures.
// Ties in the top lists keep category order. Equal when all twelve fields are equal.
struct DashboardStats {
    int totalFeedbacks = 0;
    double averageRating = 0.0;
    int taggedFeedbacks = 0;
    double taggedShare = 0.0;
    int totalTagSelections = 0;
    QList<GuestTagCategoryStat> guestTagStats;
    QList<GuestTagCategoryStat> topGuestTags;
    QList<ExpandedCategoryStat> expandedStats;
    QList<ExpandedCategoryStat> strongestCategories;
    QList<ExpandedCategoryStat> weakestCategories;
    DashboardPeriod period = DashboardPeriod::weekly;
    int skippedFeedbacks = 0;

    // The statistics of `feedbacks` (in any order; the order breaks ties between equally strong quotes) for
    // `period`. Never fails.
    static DashboardStats fromFeedbacks(const QList<FeedbackModel> &feedbacks, DashboardPeriod period);
    // The statistics of no feedback: every count, share and average 0, five empty records per view, empty top lists.
    static DashboardStats empty(DashboardPeriod period);

    friend bool operator==(const DashboardStats &, const DashboardStats &) = default;
};
