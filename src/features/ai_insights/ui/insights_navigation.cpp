/*
 * Builds the insights path; an id "a/b" gives "/insights/a%2Fb", so its slash does not split the
 * segment.
 */
#include "features/ai_insights/ui/insights_navigation.h"

#include <QUrl>

QString insightsLocation(const std::optional<QString> &selectedSummaryId)
{
    if (!selectedSummaryId || selectedSummaryId->isEmpty())
        return QStringLiteral("/insights");
    return QStringLiteral("/insights/") + QString::fromLatin1(QUrl::toPercentEncoding(*selectedSummaryId, "!*'()"));
}
