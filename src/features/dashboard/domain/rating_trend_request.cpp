/*
 * Hashes and prints the key of a rating trend.
 */
#include "features/dashboard/domain/rating_trend_request.h"

#include <QHashFunctions>

// Mixes the same two fields that equality compares, so equal requests hash alike.
size_t qHash(const RatingTrendRequest &request, size_t seed)
{
    return qHashMulti(seed, request.restaurantId, int(request.period));
}

QDebug operator<<(QDebug debug, const RatingTrendRequest &request)
{
    const QDebugStateSaver saver(debug);
    debug.nospace().noquote() << request.restaurantId << ", " << dashboardPeriodName(request.period);
    return debug;
}
