#include "ui/widgets/elided_text.h"

#include <QTextBoundaryFinder>

#include <algorithm>

namespace {

// The end of the grapheme cluster at or before `position` in the text of `clusters` (`size` characters long); the
// end of the first cluster when that is further.
qsizetype clusterEnd(QTextBoundaryFinder &clusters, qsizetype size, qsizetype position)
{
    clusters.setPosition(position);
    qsizetype end = clusters.isAtBoundary() ? position : clusters.toPreviousBoundary();
    if (end <= 0) {
        clusters.setPosition(0);
        end = clusters.toNextBoundary();
    }
    return end < 0 ? size : end;
}

} // namespace

QString ZElidedText::measuredStart(const QFontMetrics &metrics, const QString &text, int width)
{
    if (text.size() <= 64)
        return text;
    // The text's clusters are found once, for every start measured.
    QTextBoundaryFinder clusters(QTextBoundaryFinder::Grapheme, text);
    // A start twice as long each time until it is wider than `width`: at most twice the text that is needed.
    for (qsizetype length = 64; length < text.size(); length *= 2) {
        const QString start = text.left(clusterEnd(clusters, text.size(), length));
        if (start.size() == text.size() || metrics.horizontalAdvance(start) > width)
            return start;
    }
    return text;
}

QString ZElidedText::elideRight(const QFontMetrics &metrics, const QString &text, int width)
{
    const QString start = measuredStart(metrics, text, width);
    if (start.size() == text.size())
        return metrics.elidedText(text, Qt::ElideRight, width);
    // The text goes on past the start, so it ends in an ellipsis.
    return metrics.elidedText(start + QChar(0x2026), Qt::ElideRight, width);
}

int ZElidedText::advance(const QFontMetrics &metrics, const QString &text, int cap)
{
    return std::min(cap, metrics.horizontalAdvance(measuredStart(metrics, text, cap)));
}
