#pragma once

#include "features/dashboard/domain/dashboard_period.h"

#include <QDebug>
#include <QString>

// The key of one rating trend: the restaurant and the period. Equal when both are equal.
struct RatingTrendRequest {
    QString restaurantId;
    DashboardPeriod period = DashboardPeriod::weekly;

    friend bool operator==(const RatingTrendRequest &, const RatingTrendRequest &) = default;
};

size_t qHash(const RatingTrendRequest &request, size_t seed = 0);
QDebug operator<<(QDebug debug, const RatingTrendRequest &request);
