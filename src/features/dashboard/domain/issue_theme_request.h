#pragma once

#include "features/dashboard/domain/dashboard_period.h"
#include "features/dashboard/domain/expanded_category_stat.h"
#include "features/feedback/domain/feedback_category.h"

#include <QDebug>
#include <QString>

// The key of one issue theme: the restaurant, the statistics' period, the weakest category and the
// fingerprint of that category's evidence. Equal when all four fields are equal, so an unchanged evidence base
// keeps its theme.
struct IssueThemeRequest {
    QString restaurantId;
    DashboardPeriod period = DashboardPeriod::weekly;
    FeedbackCategory category = FeedbackCategory::food;
    QString fingerprint;

    // The request for the theme of `stat`'s category in `period`, with the fingerprint of its evidence.
    static IssueThemeRequest forCategory(const QString &restaurantId, DashboardPeriod period,
                                         const ExpandedCategoryStat &stat);

    friend bool operator==(const IssueThemeRequest &, const IssueThemeRequest &) = default;
};

size_t qHash(const IssueThemeRequest &request, size_t seed = 0);
QDebug operator<<(QDebug debug, const IssueThemeRequest &request);

// What the theme is based on, so that the backend can answer a repeated request from its cache: the period name,
// "|", the category id, "|", the category's count of negative signals, "|", and the newest creation time among its
// evidences in whole milliseconds since the Unix epoch (0 without evidences), for example "weekly|service|3|0".
QString computeIssueFingerprint(FeedbackCategory category, const ExpandedCategoryStat &stat, DashboardPeriod period);
