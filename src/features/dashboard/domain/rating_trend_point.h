#pragma once

#include <QString>

// One local day of the rating trend: the day as "yyyy-MM-dd", the average rating of that day's feedback and how
// many there were. Equal when all three fields are equal.
struct RatingTrendPoint {
    QString dateKey;
    double averageRating = 0.0;
    int count = 0;

    friend bool operator==(const RatingTrendPoint &, const RatingTrendPoint &) = default;
};
