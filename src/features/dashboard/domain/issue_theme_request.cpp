/*
 * Builds the key of an issue theme request and makes it usable in hashes and debug output.
 * forCategory() takes the category from the statistic and has computeIssueFingerprint() condense
 * that statistic's evidence into a string. Since the fingerprint is part of equality and of the
 * hash, changed evidence that alters it leads to a different key.
 */
#include "features/dashboard/domain/issue_theme_request.h"

#include <QHashFunctions>

#include <optional>

size_t qHash(const IssueThemeRequest &request, size_t seed)
{
    return qHashMulti(seed, request.restaurantId, int(request.period), int(request.category), request.fingerprint);
}

QDebug operator<<(QDebug debug, const IssueThemeRequest &request)
{
    const QDebugStateSaver saver(debug);
    debug.nospace().noquote() << request.restaurantId << ", " << dashboardPeriodName(request.period) << ", "
                              << FeedbackCategoryX::id(request.category) << ", " << request.fingerprint;
    return debug;
}

IssueThemeRequest IssueThemeRequest::forCategory(const QString &restaurantId, DashboardPeriod period,
                                                 const ExpandedCategoryStat &stat)
{
    return IssueThemeRequest{restaurantId, period, stat.category, computeIssueFingerprint(stat.category, stat, period)};
}

// Only the count of negative signals and the newest evidence time stand for the evidence: an
// edited quote or weight alone leaves the fingerprint as it was. Integer division rounds towards
// zero, hence the separate branch for negative times: 1500 microseconds give 1, and -1500 give
// -((1500 + 999) / 1000) = -2.
QString computeIssueFingerprint(FeedbackCategory category, const ExpandedCategoryStat &stat, DashboardPeriod period)
{
    // Empty until the first evidence is seen, so that times before the epoch, which are negative,
    // can still be the newest.
    std::optional<qint64> newestMicros;
    for (const IssueEvidence &evidence : stat.evidences) {
        const qint64 micros = evidence.createdAt.microsecondsSinceEpoch();
        if (!newestMicros || micros > *newestMicros)
            newestMicros = micros;
    }
    // Whole milliseconds, rounded down also before the epoch.
    const qint64 newestMillis =
        newestMicros ? (*newestMicros >= 0 ? *newestMicros / 1000 : -((-*newestMicros + 999) / 1000)) : 0;
    return dashboardPeriodName(period) + QLatin1Char('|') + FeedbackCategoryX::id(category) + QLatin1Char('|')
           + QString::number(stat.negativeSignalCount) + QLatin1Char('|') + QString::number(newestMillis);
}
