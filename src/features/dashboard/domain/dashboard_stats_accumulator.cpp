#include "features/dashboard/domain/dashboard_stats_accumulator.h"

#include "features/feedback/domain/feedback_polarity.h"
#include "platform/text/display_text.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <vector>

namespace {

constexpr qsizetype kMaxEvidences = 5;
constexpr qsizetype kMaxQuoteUnits = 180;
constexpr double kMinMentionWeight = 0.15;
constexpr double kMaxMentionWeight = 1.0;
// How strongly a quote backs an issue that only the guest's bad tick carries.
constexpr double kTaggedIssueWeight = 0.9;
constexpr size_t kCategoryCount = 5;

double percent(double part, double whole) { return whole > 0.0 ? part / whole * 100.0 : 0.0; }

double average(double sum, int count) { return count > 0 ? sum / count : 0.0; }

// A finite number for the comparisons below: a comparison with NaN would break their ordering.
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

// The analysis's own quote for the category, else the guest's comment, as drawn and clamped; empty when neither
// holds any text to draw.
QString pickEvidenceQuote(const std::optional<FeedbackCategoryAnalysis> &analysis, const FeedbackModel &feedback)
{
    if (analysis && analysis->evidence()) {
        const QString evidence = displayText(*analysis->evidence());
        if (!evidence.isEmpty())
            return clampQuote(evidence);
    }
    if (feedback.comment()) {
        const QString comment = displayText(*feedback.comment());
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

// A sum of doubles. The sum of the same numbers differs with their order in its last bits, so a part (folded apart,
// to be appended elsewhere) keeps its addends, and appending it adds them there one by one in their order.
struct OrderedSum {
    double value = 0.0;
    std::vector<double> addends;

    void add(double addend, bool keep)
    {
        value += addend;
        if (keep)
            addends.push_back(addend);
    }

    void append(const OrderedSum &part, bool keep)
    {
        for (const double addend : part.addends)
            value += addend;
        if (keep)
            addends.insert(addends.end(), part.addends.begin(), part.addends.end());
    }
};

// Where a quote stands among the candidates of a category: the higher weight first, then the newer, then the one
// added first.
struct EvidenceRank {
    double weight = 0.0;
    ZInstant createdAt;
    qint64 sequence = 0;

    bool isStrongerThan(const EvidenceRank &other) const
    {
        const double mine = finiteOrZero(weight);
        const double theirs = finiteOrZero(other.weight);
        if (mine != theirs)
            return mine > theirs;
        if (createdAt.isAfter(other.createdAt) || other.createdAt.isAfter(createdAt))
            return createdAt.isAfter(other.createdAt);
        return sequence < other.sequence;
    }
};

// The evidences of a category as the candidates come: of each duplicate key only the strongest candidate counts,
// and of those the five strongest become the evidences. A candidate that is weaker than the fifth kept one can
// never become an evidence (what is kept only grows stronger), so it is dropped before its key is even made, and
// at most five candidates are ever held.
class EvidenceShortlist {
public:
    // Whether a candidate of this rank could still become an evidence.
    bool admits(const EvidenceRank &rank) const
    {
        return _kept.size() < size_t(kMaxEvidences) || rank.isStrongerThan(_kept[weakest()].rank);
    }

    void offer(const EvidenceRank &rank, IssueEvidence evidence)
    {
        QString key = duplicateKey(evidence.quote);
        if (key.isEmpty())
            return;
        offerKeyed(rank, std::move(key), std::move(evidence));
    }

    // The candidates `part` kept, their sequences moved on by `offset`. What is kept stays the five strongest of
    // the strongest candidate of each key: a candidate that `part` dropped had five of other keys above it there.
    void append(const EvidenceShortlist &part, qint64 offset)
    {
        for (const Kept &candidate : part._kept) {
            EvidenceRank rank = candidate.rank;
            rank.sequence += offset;
            if (admits(rank))
                offerKeyed(rank, candidate.key, candidate.evidence);
        }
    }

    // The evidences, strongest first.
    QList<IssueEvidence> evidences() const
    {
        std::vector<const Kept *> order;
        for (const Kept &kept : _kept)
            order.push_back(&kept);
        std::sort(order.begin(), order.end(),
                  [](const Kept *a, const Kept *b) { return a->rank.isStrongerThan(b->rank); });
        QList<IssueEvidence> chosen;
        for (const Kept *kept : order)
            chosen.append(kept->evidence);
        return chosen;
    }

private:
    struct Kept {
        EvidenceRank rank;
        QString key;
        IssueEvidence evidence;
    };

    // A candidate that admits() let in, whose duplicate key is `key`.
    void offerKeyed(const EvidenceRank &rank, QString key, IssueEvidence evidence)
    {
        for (Kept &kept : _kept) {
            if (kept.key == key) {
                if (rank.isStrongerThan(kept.rank))
                    kept = Kept{rank, std::move(key), std::move(evidence)};
                return;
            }
        }
        if (_kept.size() < size_t(kMaxEvidences))
            _kept.push_back(Kept{rank, std::move(key), std::move(evidence)});
        else
            _kept[weakest()] = Kept{rank, std::move(key), std::move(evidence)};
    }

    size_t weakest() const
    {
        size_t weakest = 0;
        for (size_t i = 1; i < _kept.size(); ++i) {
            if (_kept[weakest].rank.isStrongerThan(_kept[i].rank))
                weakest = i;
        }
        return weakest;
    }

    std::vector<Kept> _kept;
};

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

    void append(const GuestTagTally &part)
    {
        stat.positiveCount += part.stat.positiveCount;
        stat.negativeCount += part.stat.negativeCount;
    }

    GuestTagCategoryStat finish(int totalTagSelections) const
    {
        GuestTagCategoryStat done = stat;
        done.totalCount = done.positiveCount + done.negativeCount;
        done.share = percent(done.totalCount, totalTagSelections);
        done.positiveShare = percent(done.positiveCount, done.totalCount);
        return done;
    }
};

// The signals of one category, gathered feedback by feedback in input order.
struct ExpandedTally {
    // The counts of `stat`; its weights are the sums below.
    ExpandedCategoryStat stat;
    OrderedSum positiveWeight;
    OrderedSum negativeWeight;
    OrderedSum withIssueSum;
    OrderedSum withoutIssueSum;
    int withoutIssueCount = 0;
    EvidenceShortlist evidences;

    // `sequence`: the feedback's place in the input, which breaks ties between equally strong quotes; `keep`: the
    // sums keep their addends (a part).
    void add(const FeedbackModel &feedback, qint64 sequence, bool keep)
    {
        const FeedbackCategory category = stat.category;
        const bool positiveTag = feedback.tags().contains(category);
        const bool negativeTag = feedback.negativeTags().contains(category);
        std::optional<FeedbackCategoryAnalysis> analysis;
        if (feedback.aiAnalysis())
            analysis = feedback.aiAnalysis()->analysisFor(category);
        const bool mentioned = analysis && analysis->mentioned();

        if (positiveTag) {
            positiveWeight.add(1.0, keep);
            ++stat.positiveCount;
        }
        if (negativeTag) {
            negativeWeight.add(1.0, keep);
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
                positiveWeight.add(weight, keep);
                break;
            case FeedbackPolarity::negative:
                negativeWeight.add(weight, keep);
                break;
            case FeedbackPolarity::mixed:
                positiveWeight.add(weight / 2.0, keep);
                negativeWeight.add(weight / 2.0, keep);
                break;
            case FeedbackPolarity::none:
                break;
            }
        }
        if (positiveTag || negativeTag || mentioned)
            ++stat.signalCount;

        const double rating = double(feedback.rating());
        if (!hasNegativeIssueSignal(feedback, category)) {
            withoutIssueSum.add(rating, keep);
            ++withoutIssueCount;
            return;
        }
        ++stat.negativeSignalCount;
        withIssueSum.add(rating, keep);
        // The analysis's confidence as stored when there is an analysis, even when only the bad tick carries the
        // issue; without one the tick alone.
        const EvidenceRank rank{analysis ? analysis->confidence() : (negativeTag ? kTaggedIssueWeight : 0.0),
                                feedback.createdAt(), sequence};
        if (!evidences.admits(rank))
            return;
        QString quote = pickEvidenceQuote(analysis, feedback);
        if (quote.isEmpty())
            return;
        IssueEvidence evidence;
        evidence.feedbackId = feedback.id();
        evidence.quote = std::move(quote);
        evidence.rating = feedback.rating();
        evidence.weight = rank.weight;
        evidence.polarity = analysis ? analysis->polarity() : FeedbackPolarity::negative;
        evidence.createdAt = feedback.createdAt();
        evidences.offer(rank, std::move(evidence));
    }

    // `offset`: how many feedbacks were added before the part's first.
    void append(const ExpandedTally &part, qint64 offset, bool keep)
    {
        stat.positiveCount += part.stat.positiveCount;
        stat.negativeCount += part.stat.negativeCount;
        stat.aiMentionCount += part.stat.aiMentionCount;
        stat.aiCount += part.stat.aiCount;
        stat.signalCount += part.stat.signalCount;
        stat.negativeSignalCount += part.stat.negativeSignalCount;
        positiveWeight.append(part.positiveWeight, keep);
        negativeWeight.append(part.negativeWeight, keep);
        withIssueSum.append(part.withIssueSum, keep);
        withoutIssueSum.append(part.withoutIssueSum, keep);
        withoutIssueCount += part.withoutIssueCount;
        evidences.append(part.evidences, offset);
    }

    ExpandedCategoryStat finish() const
    {
        ExpandedCategoryStat done = stat;
        done.positiveWeight = positiveWeight.value;
        done.negativeWeight = negativeWeight.value;
        done.positiveShare = percent(done.positiveWeight, done.positiveWeight + done.negativeWeight);
        done.averageRatingWithIssue = average(withIssueSum.value, done.negativeSignalCount);
        done.averageRatingWithoutIssue = average(withoutIssueSum.value, withoutIssueCount);
        done.evidences = evidences.evidences();
        return done;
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

struct DashboardStatsAccumulator::Tallies {
    // A part keeps the addends of its sums.
    bool part = false;
    int totalFeedbacks = 0;
    OrderedSum ratingSum;
    int taggedFeedbacks = 0;
    int totalTagSelections = 0;
    std::array<GuestTagTally, kCategoryCount> guestTags;
    std::array<ExpandedTally, kCategoryCount> expanded;
};

DashboardStatsAccumulator::DashboardStatsAccumulator() : _tallies(std::make_unique<Tallies>())
{
    const QList<FeedbackCategory> categories = FeedbackCategoryX::all();
    Q_ASSERT(size_t(categories.size()) == kCategoryCount);
    for (size_t i = 0; i < kCategoryCount; ++i) {
        _tallies->guestTags[i].stat.category = categories[qsizetype(i)];
        _tallies->expanded[i].stat.category = categories[qsizetype(i)];
    }
}

DashboardStatsAccumulator DashboardStatsAccumulator::forPart()
{
    DashboardStatsAccumulator part;
    part._tallies->part = true;
    return part;
}

DashboardStatsAccumulator::~DashboardStatsAccumulator() = default;
DashboardStatsAccumulator::DashboardStatsAccumulator(DashboardStatsAccumulator &&) noexcept = default;
DashboardStatsAccumulator &DashboardStatsAccumulator::operator=(DashboardStatsAccumulator &&) noexcept = default;

void DashboardStatsAccumulator::add(const FeedbackModel &feedback)
{
    Tallies &t = *_tallies;
    const qint64 sequence = t.totalFeedbacks;
    ++t.totalFeedbacks;
    t.ratingSum.add(double(feedback.rating()), t.part);
    if (!feedback.tags().isEmpty() || !feedback.negativeTags().isEmpty())
        ++t.taggedFeedbacks;
    t.totalTagSelections += int(feedback.tags().size() + feedback.negativeTags().size());
    for (GuestTagTally &tally : t.guestTags)
        tally.add(feedback);
    for (ExpandedTally &tally : t.expanded)
        tally.add(feedback, sequence, t.part);
}

void DashboardStatsAccumulator::append(const DashboardStatsAccumulator &part)
{
    Tallies &t = *_tallies;
    const Tallies &p = *part._tallies;
    Q_ASSERT(p.part || p.totalFeedbacks == 0);
    const qint64 offset = t.totalFeedbacks;
    t.totalFeedbacks += p.totalFeedbacks;
    t.ratingSum.append(p.ratingSum, t.part);
    t.taggedFeedbacks += p.taggedFeedbacks;
    t.totalTagSelections += p.totalTagSelections;
    for (size_t i = 0; i < kCategoryCount; ++i) {
        t.guestTags[i].append(p.guestTags[i]);
        t.expanded[i].append(p.expanded[i], offset, t.part);
    }
}

int DashboardStatsAccumulator::count() const { return _tallies->totalFeedbacks; }

DashboardStats DashboardStatsAccumulator::finish(DashboardPeriod period) const
{
    const Tallies &t = *_tallies;
    if (t.totalFeedbacks == 0)
        return DashboardStats::empty(period);
    DashboardStats stats;
    stats.period = period;
    stats.totalFeedbacks = t.totalFeedbacks;
    stats.averageRating = t.ratingSum.value / stats.totalFeedbacks;
    stats.taggedFeedbacks = t.taggedFeedbacks;
    stats.taggedShare = percent(stats.taggedFeedbacks, stats.totalFeedbacks);
    stats.totalTagSelections = t.totalTagSelections;
    for (const GuestTagTally &tally : t.guestTags)
        stats.guestTagStats.append(tally.finish(stats.totalTagSelections));
    for (const ExpandedTally &tally : t.expanded)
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
