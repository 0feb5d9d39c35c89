#include "features/dashboard/domain/dashboard_stats.h"

#include "features/feedback/domain/feedback_polarity.h"

#include <QSet>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <optional>
#include <vector>

namespace {

constexpr qsizetype kMaxEvidences = 5;
constexpr qsizetype kMaxQuoteUnits = 180;
constexpr double kMinMentionWeight = 0.15;
constexpr double kMaxMentionWeight = 1.0;
// How strongly a quote backs an issue that only the guest's bad tick carries.
constexpr double kTaggedIssueWeight = 0.9;

double percent(double part, double whole) { return whole > 0.0 ? part / whole * 100.0 : 0.0; }

double average(double sum, int count) { return count > 0 ? sum / count : 0.0; }

// A finite number for the sorts below: a comparison with NaN would break their ordering.
double finiteOrZero(double value) { return std::isfinite(value) ? value : 0.0; }

// A text cut to 180 UTF-16 code units and "…" when it is longer; a character made of two code units is never
// split (the cut then keeps 179).
QString clampQuote(const QString &text)
{
    if (text.size() <= kMaxQuoteUnits)
        return text;
    qsizetype cut = kMaxQuoteUnits;
    if (text.at(cut - 1).isHighSurrogate() && text.at(cut).isLowSurrogate())
        --cut;
    return text.left(cut) + QChar(0x2026);
}

// The analysis's own quote for the category, else the guest's comment, trimmed and clamped; empty when neither
// holds any text.
QString pickEvidenceQuote(const std::optional<FeedbackCategoryAnalysis> &analysis, const FeedbackModel &feedback)
{
    if (analysis && analysis->evidence()) {
        const QString evidence = analysis->evidence()->trimmed();
        if (!evidence.isEmpty())
            return clampQuote(evidence);
    }
    if (feedback.comment()) {
        const QString comment = feedback.comment()->trimmed();
        if (!comment.isEmpty())
            return clampQuote(comment);
    }
    return {};
}

// What two quotes share when they say the same thing: the lower-case letters (of any script, with their marks),
// the digits 0 to 9 and single spaces, trimmed. Punctuation, emoji, tabs and line breaks are dropped.
QString duplicateKey(const QString &quote)
{
    const QString lower = quote.toLower();
    QString kept;
    kept.reserve(lower.size());
    for (qsizetype i = 0; i < lower.size(); ++i) {
        const QChar unit = lower.at(i);
        if (unit.isHighSurrogate() && i + 1 < lower.size() && lower.at(i + 1).isLowSurrogate()) {
            const char32_t codePoint = QChar::surrogateToUcs4(unit, lower.at(i + 1));
            if (QChar::isLetter(codePoint) || QChar::isMark(codePoint)) {
                kept.append(unit);
                kept.append(lower.at(i + 1));
            }
            ++i;
            continue;
        }
        if (unit.isLetter() || unit.isMark() || (unit >= QLatin1Char('0') && unit <= QLatin1Char('9'))
            || unit == QLatin1Char(' '))
            kept.append(unit);
    }
    // Only plain spaces are left as white space: runs of them become one.
    return kept.simplified();
}

// The strongest candidates (weight, then the newest first), one per duplicate key, at most five.
QList<IssueEvidence> selectTopEvidences(QList<IssueEvidence> candidates)
{
    if (candidates.isEmpty())
        return {};
    // Candidates equal in weight and time keep their input order, as a stable sort would.
    const auto weaker = [&candidates](qsizetype a, qsizetype b) {
        const double weightA = finiteOrZero(candidates[a].weight);
        const double weightB = finiteOrZero(candidates[b].weight);
        if (weightA != weightB)
            return weightA < weightB;
        if (candidates[a].createdAt != candidates[b].createdAt)
            return candidates[b].createdAt.isAfter(candidates[a].createdAt);
        return a > b;
    };
    // A heap hands out the strongest first, and only as many leave it as the walk needs: linear in the number of
    // candidates where a full sort is not.
    std::vector<qsizetype> order(size_t(candidates.size()));
    std::iota(order.begin(), order.end(), qsizetype(0));
    std::make_heap(order.begin(), order.end(), weaker);
    QList<IssueEvidence> chosen;
    QSet<QString> keys;
    for (auto end = order.end(); end != order.begin() && chosen.size() < kMaxEvidences; --end) {
        std::pop_heap(order.begin(), end, weaker);
        IssueEvidence &candidate = candidates[*(end - 1)];
        const QString key = duplicateKey(candidate.quote);
        if (key.isEmpty() || keys.contains(key))
            continue;
        keys.insert(key);
        chosen.append(std::move(candidate));
    }
    return chosen;
}

// The direct selections of one category, counted feedback by feedback.
struct GuestTagTally {
    GuestTagCategoryStat stat;

    void add(const FeedbackModel &feedback)
    {
        if (feedback.tags().contains(stat.category))
            ++stat.positiveCount;
        if (feedback.negativeTags().contains(stat.category))
            ++stat.negativeCount;
    }

    GuestTagCategoryStat finish(int totalTagSelections)
    {
        stat.totalCount = stat.positiveCount + stat.negativeCount;
        stat.share = percent(stat.totalCount, totalTagSelections);
        stat.positiveShare = percent(stat.positiveCount, stat.totalCount);
        return stat;
    }
};

// The signals of one category, gathered feedback by feedback in input order.
struct ExpandedTally {
    ExpandedCategoryStat stat;
    double withIssueSum = 0.0;
    double withoutIssueSum = 0.0;
    int withoutIssueCount = 0;
    QList<IssueEvidence> candidates;

    void add(const FeedbackModel &feedback)
    {
        const FeedbackCategory category = stat.category;
        const bool positiveTag = feedback.tags().contains(category);
        const bool negativeTag = feedback.negativeTags().contains(category);
        std::optional<FeedbackCategoryAnalysis> analysis;
        if (feedback.aiAnalysis())
            analysis = feedback.aiAnalysis()->analysisFor(category);
        const bool mentioned = analysis && analysis->mentioned();

        if (positiveTag) {
            stat.positiveWeight += 1.0;
            ++stat.positiveCount;
        }
        if (negativeTag) {
            stat.negativeWeight += 1.0;
            ++stat.negativeCount;
        }
        if (mentioned) {
            ++stat.aiMentionCount;
            if (!positiveTag && !negativeTag)
                ++stat.aiCount;
            const double confidence = analysis->confidence();
            const double weight = std::isnan(confidence) ? kMinMentionWeight
                                                         : std::clamp(confidence, kMinMentionWeight, kMaxMentionWeight);
            switch (analysis->polarity()) {
            case FeedbackPolarity::positive:
                stat.positiveWeight += weight;
                break;
            case FeedbackPolarity::negative:
                stat.negativeWeight += weight;
                break;
            case FeedbackPolarity::mixed:
                stat.positiveWeight += weight / 2.0;
                stat.negativeWeight += weight / 2.0;
                break;
            case FeedbackPolarity::none:
                break;
            }
        }
        if (positiveTag || negativeTag || mentioned)
            ++stat.signalCount;

        const double rating = double(feedback.rating());
        if (!hasNegativeIssueSignal(feedback, category)) {
            withoutIssueSum += rating;
            ++withoutIssueCount;
            return;
        }
        ++stat.negativeSignalCount;
        withIssueSum += rating;
        QString quote = pickEvidenceQuote(analysis, feedback);
        if (quote.isEmpty())
            return;
        IssueEvidence evidence;
        evidence.feedbackId = feedback.id();
        evidence.quote = std::move(quote);
        evidence.rating = feedback.rating();
        // The analysis's confidence as stored when there is an analysis, even when only the bad tick carries the
        // issue; without one the tick alone.
        evidence.weight = analysis ? analysis->confidence() : (negativeTag ? kTaggedIssueWeight : 0.0);
        evidence.polarity = analysis ? analysis->polarity() : FeedbackPolarity::negative;
        evidence.createdAt = feedback.createdAt();
        candidates.append(std::move(evidence));
    }

    ExpandedCategoryStat finish()
    {
        stat.positiveShare = percent(stat.positiveWeight, stat.positiveWeight + stat.negativeWeight);
        stat.averageRatingWithIssue = average(withIssueSum, stat.negativeSignalCount);
        stat.averageRatingWithoutIssue = average(withoutIssueSum, withoutIssueCount);
        stat.evidences = selectTopEvidences(std::move(candidates));
        return stat;
    }
};

// The first `count` of `items` in the order of `before`, ties kept in their order.
template <typename T, typename Before>
QList<T> firstOf(QList<T> items, Before before, qsizetype count)
{
    std::stable_sort(items.begin(), items.end(), before);
    if (items.size() > count)
        items.resize(count);
    return items;
}

} // namespace

DashboardStats DashboardStats::fromFeedbacks(const QList<FeedbackModel> &feedbacks, const QString &period)
{
    if (feedbacks.isEmpty())
        return empty(period);
    DashboardStats stats;
    stats.period = period;
    stats.totalFeedbacks = int(feedbacks.size());
    // One pass over the feedbacks for all categories: a long period's records are read from memory once.
    QList<GuestTagTally> guestTags;
    QList<ExpandedTally> expanded;
    for (const FeedbackCategory category : FeedbackCategoryX::all()) {
        guestTags.append(GuestTagTally{});
        guestTags.last().stat.category = category;
        expanded.append(ExpandedTally{});
        expanded.last().stat.category = category;
    }
    double ratingSum = 0.0;
    for (const FeedbackModel &feedback : feedbacks) {
        ratingSum += double(feedback.rating());
        if (!feedback.tags().isEmpty() || !feedback.negativeTags().isEmpty())
            ++stats.taggedFeedbacks;
        stats.totalTagSelections += int(feedback.tags().size() + feedback.negativeTags().size());
        for (GuestTagTally &tally : guestTags)
            tally.add(feedback);
        for (ExpandedTally &tally : expanded)
            tally.add(feedback);
    }
    stats.averageRating = ratingSum / stats.totalFeedbacks;
    stats.taggedShare = percent(stats.taggedFeedbacks, stats.totalFeedbacks);
    for (GuestTagTally &tally : guestTags)
        stats.guestTagStats.append(tally.finish(stats.totalTagSelections));
    for (ExpandedTally &tally : expanded)
        stats.expandedStats.append(tally.finish());

    QList<GuestTagCategoryStat> ticked;
    for (const GuestTagCategoryStat &stat : stats.guestTagStats) {
        if (stat.totalCount >= 1)
            ticked.append(stat);
    }
    stats.topGuestTags = firstOf(
        std::move(ticked), [](const auto &a, const auto &b) { return a.totalCount > b.totalCount; }, 2);

    QList<ExpandedCategoryStat> signalled;
    QList<ExpandedCategoryStat> criticised;
    for (const ExpandedCategoryStat &stat : stats.expandedStats) {
        if (stat.signalCount >= 1)
            signalled.append(stat);
        if (stat.signalCount > 0 && stat.negativeWeight > 0.0)
            criticised.append(stat);
    }
    stats.strongestCategories = firstOf(
        std::move(signalled),
        [](const auto &a, const auto &b) {
            if (a.positiveShare != b.positiveShare)
                return a.positiveShare > b.positiveShare;
            return a.signalCount > b.signalCount;
        },
        2);
    stats.weakestCategories = firstOf(
        std::move(criticised),
        [](const auto &a, const auto &b) {
            if (a.positiveShare != b.positiveShare)
                return a.positiveShare < b.positiveShare;
            return a.signalCount > b.signalCount;
        },
        2);
    return stats;
}

DashboardStats DashboardStats::empty(const QString &period)
{
    DashboardStats stats;
    stats.period = period;
    for (const FeedbackCategory category : FeedbackCategoryX::all()) {
        GuestTagCategoryStat direct;
        direct.category = category;
        stats.guestTagStats.append(direct);
        ExpandedCategoryStat expanded;
        expanded.category = category;
        stats.expandedStats.append(expanded);
    }
    return stats;
}
