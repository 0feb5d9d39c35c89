/*
 * Checks how feedback records are folded into dashboard statistics: totals, shares, category
 * weights, rankings and the quotes that serve as evidence. Most tests describe rows as small
 * structs, which are turned into JSON and parsed by the model, so they pass through the same
 * parsing as stored data. The helper that computes the statistics does so twice, from the whole
 * list and record by record, and demands equal results. The larger tests use seeded random
 * feedback, compare paged folding with the whole list and check the chosen quotes against a plain
 * sorting version.
 */
#include "features/dashboard/domain/dashboard_stats.h"

#include "features/dashboard/domain/dashboard_stats_accumulator.h"
#include "features/feedback/domain/feedback_polarity.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

using PlainJson = nlohmann::json;

// One category verdict of an analysis.
struct Verdict {
    std::string category;
    bool mentioned = true;
    std::string polarity;
    // When empty, the key is left out of the JSON altogether, which is how the tests reach the
    // default for a missing confidence.
    std::optional<double> confidence;
    std::optional<std::string> evidence;
};

// A feedback row as the backend stores it.
struct Row {
    // The defaults let a test name only the members it is about. Some expectations rely on them,
    // such as the rating of 3 and the creation time in the evidence test.
    std::string id;
    int rating = 3;
    std::vector<std::string> tags;
    std::vector<std::string> negativeTags;
    std::optional<std::string> comment;
    std::optional<std::vector<Verdict>> analysis; // none: no ai_analysis at all
    std::string createdAt = "2026-01-05T12:00:00Z";
};

FeedbackModel feedback(const Row &row)
{
    PlainJson json{{"id", row.id},
                   {"restaurant_id", "r1"},
                   {"rating", row.rating},
                   {"tags", row.tags},
                   {"negative_tags", row.negativeTags},
                   {"created_at", row.createdAt}};
    // An absent comment is left out and not written as null.
    if (row.comment)
        json["comment"] = *row.comment;
    // An engaged but empty list still writes an analysis with no categories. That is a different
    // input from no analysis, and the evidence rules treat the two differently.
    if (row.analysis) {
        PlainJson categories = PlainJson::object();
        for (const Verdict &verdict : *row.analysis) {
            PlainJson entry{{"mentioned", verdict.mentioned}, {"polarity", verdict.polarity}};
            if (verdict.confidence)
                entry["confidence"] = *verdict.confidence;
            if (verdict.evidence)
                entry["evidence"] = *verdict.evidence;
            // Keyed by category, so a second verdict for the same category would replace the
            // first.
            categories[verdict.category] = entry;
        }
        json["ai_analysis"] = PlainJson{{"summary", "s"}, {"categories", categories}};
    }
    return FeedbackModel::fromJson(json);
}

// Builds the statistics for the rows and, on the way, holds the accumulator to the same result.
// Every test that goes through here therefore covers both ways of computing.
DashboardStats statsOf(const std::vector<Row> &rows, DashboardPeriod period = DashboardPeriod::weekly)
{
    QList<FeedbackModel> feedbacks;
    for (const Row &row : rows)
        feedbacks.append(feedback(row));
    const DashboardStats stats = DashboardStats::fromFeedbacks(feedbacks, period);
    // Folded one record at a time, as the pages of a period arrive, the statistics are the same to the bit.
    DashboardStatsAccumulator accumulator;
    for (const FeedbackModel &record : feedbacks)
        accumulator.add(record);
    EXPECT_EQ(accumulator.count(), stats.totalFeedbacks);
    // Exact equality is intended, also for the doubles: both ways must add in the same order.
    EXPECT_EQ(accumulator.finish(period), stats);
    return stats;
}

// Relies on the list holding one entry per category at the index of its enum value, also for
// categories without any signal. The reference points into the given statistics, so they must be
// kept in a variable and not passed as a temporary.
const ExpandedCategoryStat &expanded(const DashboardStats &stats, FeedbackCategory category)
{
    return stats.expandedStats[int(category)];
}

// The same indexing and lifetime rule as for the expanded statistics, applied to the guests' own
// ticks.
const GuestTagCategoryStat &direct(const DashboardStats &stats, FeedbackCategory category)
{
    return stats.guestTagStats[int(category)];
}

// Keeps the order of the list, since the rankings are compared by position.
QList<FeedbackCategory> categoriesOf(const QList<ExpandedCategoryStat> &stats)
{
    QList<FeedbackCategory> categories;
    for (const ExpandedCategoryStat &stat : stats)
        categories.append(stat.category);
    return categories;
}

QStringList quotesOf(const ExpandedCategoryStat &stat)
{
    QStringList quotes;
    for (const IssueEvidence &evidence : stat.evidences)
        quotes.append(evidence.quote);
    return quotes;
}

using C = FeedbackCategory;

// An empty list must not divide by its count: the averages are 0 and the result equals the
// prepared empty statistics.
TEST(DashboardStats, NoFeedbackGivesTheEmptyStatisticsOfThePeriodAsNamed)
{
    for (const DashboardPeriod period : {DashboardPeriod::weekly, DashboardPeriod::allTime}) {
        const DashboardStats stats = DashboardStats::fromFeedbacks({}, period);
        EXPECT_EQ(stats, DashboardStats::empty(period));
        EXPECT_EQ(stats.period, period);
        EXPECT_EQ(stats.totalFeedbacks, 0);
        EXPECT_EQ(stats.averageRating, 0.0);
        ASSERT_EQ(stats.guestTagStats.size(), 5);
        ASSERT_EQ(stats.expandedStats.size(), 5);
        for (int i = 0; i < 5; ++i) {
            // Only the category is given, so all the other members are expected at their defaults.
            EXPECT_EQ(stats.guestTagStats[i], GuestTagCategoryStat{FeedbackCategory(i)});
            EXPECT_EQ(stats.expandedStats[i], ExpandedCategoryStat{FeedbackCategory(i)});
        }
        EXPECT_TRUE(stats.topGuestTags.isEmpty());
        EXPECT_TRUE(stats.strongestCategories.isEmpty());
        EXPECT_TRUE(stats.weakestCategories.isEmpty());
    }
}

TEST(DashboardStats, OneTaggedFeedback)
{
    const DashboardStats stats = statsOf({{.id = "f1", .rating = 4, .tags = {"food"}}});
    EXPECT_EQ(stats.totalFeedbacks, 1);
    EXPECT_DOUBLE_EQ(stats.averageRating, 4.0);
    EXPECT_EQ(stats.taggedFeedbacks, 1);
    EXPECT_DOUBLE_EQ(stats.taggedShare, 100.0);
    EXPECT_EQ(stats.totalTagSelections, 1);
    // One positive, no negative, one in total; it holds the only selection, so its share is 100 %,
    // and all of it is positive.
    EXPECT_EQ(direct(stats, C::food), (GuestTagCategoryStat{C::food, 1, 0, 1, 100.0, 100.0}));
    const ExpandedCategoryStat &food = expanded(stats, C::food);
    EXPECT_EQ(food.signalCount, 1);
    EXPECT_DOUBLE_EQ(food.positiveWeight, 1.0);
    EXPECT_DOUBLE_EQ(food.positiveShare, 100.0);
    EXPECT_DOUBLE_EQ(food.averageRatingWithoutIssue, 4.0);
    // No feedback has an issue with food, and the average over none is given as 0 instead of
    // dividing by zero.
    EXPECT_DOUBLE_EQ(food.averageRatingWithIssue, 0.0);
    EXPECT_EQ(stats.topGuestTags, QList<GuestTagCategoryStat>{direct(stats, C::food)});
    EXPECT_EQ(stats.strongestCategories, QList<ExpandedCategoryStat>{food});
    // Food has only positive weight, and being the only category with a signal does not make it a
    // weak one.
    EXPECT_TRUE(stats.weakestCategories.isEmpty());
    // The other categories have no signal at all, and every feedback is "without issue" for them.
    EXPECT_EQ(expanded(stats, C::drinks).signalCount, 0);
    EXPECT_DOUBLE_EQ(expanded(stats, C::drinks).averageRatingWithoutIssue, 4.0);
}

TEST(DashboardStats, TotalsSharesAndAveragesOverSeveralFeedbacks)
{
    // The fourth row ticks food twice as good and once as bad, which tells apart the numbers that
    // count ticks from those that count feedbacks.
    const DashboardStats stats = statsOf({
        {.id = "f1", .rating = 5, .tags = {"food", "service"}},
        {.id = "f2", .rating = 2, .negativeTags = {"service"}},
        {.id = "f3", .rating = 3},
        {.id = "f4", .rating = 4, .tags = {"food", "food"}, .negativeTags = {"food"}},
    });
    EXPECT_EQ(stats.totalFeedbacks, 4);
    // 5 + 2 + 3 + 4 = 14 over four feedbacks.
    EXPECT_DOUBLE_EQ(stats.averageRating, 3.5);
    // The third row has no ticks, so three of four are tagged, which is 75 %. A negative tick
    // alone is enough, as in the second row.
    EXPECT_EQ(stats.taggedFeedbacks, 3);
    EXPECT_DOUBLE_EQ(stats.taggedShare, 75.0);
    // Repeats count in the selections but once per feedback in the category.
    EXPECT_EQ(stats.totalTagSelections, 6);
    const struct {
        FeedbackCategory category;
        int positive, negative, total;
        double share, positiveShare;
    } directCases[] = {{C::food, 2, 1, 3, 50.0, 200.0 / 3.0}, {C::service, 1, 1, 2, 100.0 / 3.0, 50.0}};
    // Food's total of 3 over the 6 selections gives 50 %, and 2 of its 3 are positive. Service has
    // 2 of 6, half of them positive.
    for (const auto &c : directCases) {
        const GuestTagCategoryStat &stat = direct(stats, c.category);
        EXPECT_EQ(stat.positiveCount, c.positive);
        EXPECT_EQ(stat.negativeCount, c.negative);
        EXPECT_EQ(stat.totalCount, c.total);
        EXPECT_DOUBLE_EQ(stat.share, c.share);
        EXPECT_DOUBLE_EQ(stat.positiveShare, c.positiveShare);
    }
    double shares = 0.0;
    for (const GuestTagCategoryStat &stat : stats.guestTagStats)
        shares += stat.share;
    // The repeated food tick is in the divisor but not in food's total, so the shares add up to 5
    // of 6, about 83 %.
    EXPECT_LT(shares, 100.0);
    // The same category good and bad in one feedback adds to both sides.
    const ExpandedCategoryStat &food = expanded(stats, C::food);
    // One from the first row and one from the fourth, where the repeat adds nothing.
    EXPECT_DOUBLE_EQ(food.positiveWeight, 2.0);
    EXPECT_DOUBLE_EQ(food.negativeWeight, 1.0);
    EXPECT_EQ(food.negativeSignalCount, 1);
    // Only the fourth row complains about food, with a rating of 4. The other three average (5 + 2
    // + 3) / 3.
    EXPECT_DOUBLE_EQ(food.averageRatingWithIssue, 4.0);
    EXPECT_DOUBLE_EQ(food.averageRatingWithoutIssue, 10.0 / 3.0);
    // Service is at 50 % positive weight and food at two thirds, so one list is the reverse of the
    // other. Categories without a signal appear in neither.
    EXPECT_EQ(categoriesOf(stats.weakestCategories), (QList<FeedbackCategory>{C::service, C::food}));
    EXPECT_EQ(categoriesOf(stats.strongestCategories), (QList<FeedbackCategory>{C::food, C::service}));
}

// A mention carries its confidence as weight, held between 0.15 and 1, so a faint mention still
// counts a little and an oversized value cannot outweigh a tick.
TEST(DashboardStats, AiMentionsWeighByClampedConfidence)
{
    struct Case {
        const char *name;
        Verdict verdict;
        double positiveWeight;
        double negativeWeight;
    };
    // In the mixed case 0.8 goes half to each side. Where the polarity gives no direction both
    // weights stay 0, whatever the confidence.
    const Case cases[] = {
        {"low confidence counts as 0.15", {"food", true, "positive", 0.05}, 0.15, 0.0},
        {"high confidence counts as 1", {"food", true, "negative", 3.0}, 0.0, 1.0},
        {"mixed splits in half", {"food", true, "mixed", 0.8}, 0.4, 0.4},
        {"no polarity weighs nothing", {"food", true, "none", 0.9}, 0.0, 0.0},
        {"unknown polarity is none", {"food", true, "angry", 0.9}, 0.0, 0.0},
        {"absent confidence counts as 0.15", {"food", true, "positive", std::nullopt}, 0.15, 0.0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const DashboardStats stats = statsOf({{.id = "f1", .analysis = std::vector<Verdict>{c.verdict}}});
        const ExpandedCategoryStat &food = expanded(stats, C::food);
        EXPECT_DOUBLE_EQ(food.positiveWeight, c.positiveWeight);
        EXPECT_DOUBLE_EQ(food.negativeWeight, c.negativeWeight);
        // The counts are the same for every case: a mention is a signal even when it weighs
        // nothing.
        EXPECT_EQ(food.aiMentionCount, 1);
        EXPECT_EQ(food.aiCount, 1);
        EXPECT_EQ(food.signalCount, 1);
    }
    // Ticks and the analysis add up independently; a ticked category is no extra AI signal.
    const DashboardStats both =
        statsOf({{.id = "f1", .tags = {"food"}, .analysis = std::vector<Verdict>{{"food", true, "positive", 0.6}}}});
    // The tick weighs 1 and the analysis adds its 0.6, but the feedback remains a single signal.
    EXPECT_DOUBLE_EQ(expanded(both, C::food).positiveWeight, 1.6);
    // This count covers only feedbacks in which the category comes from the analysis alone, so the
    // tick takes it to 0.
    EXPECT_EQ(expanded(both, C::food).aiCount, 0);
    EXPECT_EQ(expanded(both, C::food).signalCount, 1);
    // An unmentioned verdict is no signal whatever it says.
    const DashboardStats silent =
        statsOf({{.id = "f1", .analysis = std::vector<Verdict>{{"food", false, "negative", 0.9, "Cold"}}}});
    // The verdict is negative, confident and even has a quote, so the missing mention is the only
    // thing that can keep it out.
    EXPECT_EQ(expanded(silent, C::food).signalCount, 0);
    EXPECT_EQ(expanded(silent, C::food).negativeSignalCount, 0);
}

// Both weights are 0 here, so the positive share has nothing to divide by and must come out as 0.
// That 0 must not be read as bad: the category may be listed as strong, since it has signals, but
// not as weak.
TEST(DashboardStats, MentionsWithoutToneAreStrongButNeverWeak)
{
    const DashboardStats stats = statsOf({
        {.id = "f1", .analysis = std::vector<Verdict>{{"drinks", true, "none", 0.5}}},
        {.id = "f2", .analysis = std::vector<Verdict>{{"drinks", true, "none", 0.5}}},
    });
    const ExpandedCategoryStat &drinks = expanded(stats, C::drinks);
    EXPECT_EQ(drinks.signalCount, 2);
    EXPECT_EQ(drinks.positiveShare, 0.0);
    EXPECT_EQ(categoriesOf(stats.strongestCategories), QList<FeedbackCategory>{C::drinks});
    EXPECT_TRUE(stats.weakestCategories.isEmpty());
}

TEST(DashboardStats, NegativeTicksOnlyMakeTheWeakestCategories)
{
    const DashboardStats stats = statsOf({
        {.id = "f1", .rating = 1, .negativeTags = {"value"}, .comment = "Far too expensive"},
        {.id = "f2", .rating = 2, .negativeTags = {"value", "service"}, .comment = "Slow and pricey"},
        {.id = "f3", .rating = 2, .negativeTags = {"atmosphere"}},
    });
    // Negative ticks alone make a feedback count as tagged.
    EXPECT_EQ(stats.taggedFeedbacks, 3);
    // All three at 0 %: the one with more signals first, then category order.
    EXPECT_EQ(categoriesOf(stats.weakestCategories), (QList<FeedbackCategory>{C::value, C::service}));
    // The same two in the same order: with equal shares the tie rules decide here too, and a share
    // of 0 % does not keep a category out.
    EXPECT_EQ(categoriesOf(stats.strongestCategories), (QList<FeedbackCategory>{C::value, C::service}));
    const ExpandedCategoryStat &value = expanded(stats, C::value);
    EXPECT_EQ(value.negativeSignalCount, 2);
    // The two complaints about value were rated 1 and 2; the third row, without one, was rated 2.
    EXPECT_DOUBLE_EQ(value.averageRatingWithIssue, 1.5);
    EXPECT_DOUBLE_EQ(value.averageRatingWithoutIssue, 2.0);
    // Both quotes weigh the same and have the same creation time, so they stay in input order.
    EXPECT_EQ(quotesOf(value), (QStringList{QStringLiteral("Far too expensive"), QStringLiteral("Slow and pricey")}));
    // Guest tags are ranked by all their ticks, good and bad, so value leads with two although
    // neither is positive.
    EXPECT_TRUE(stats.topGuestTags.size() == 2 && stats.topGuestTags[0].category == C::value);
}

TEST(DashboardStats, TiesKeepCategoryOrder)
{
    // Drinks and atmosphere ticked three times each, food once.
    std::vector<Row> rows;
    // Atmosphere is named first in each row, so a ranking that followed the order of appearance
    // would fail the checks below.
    for (int i = 0; i < 3; ++i)
        rows.push_back({.id = "t" + std::to_string(i), .tags = {"atmosphere", "drinks"}});
    rows.push_back({.id = "f", .tags = {"food"}});
    const DashboardStats ticks = statsOf(rows);
    ASSERT_EQ(ticks.topGuestTags.size(), 2);
    EXPECT_EQ(ticks.topGuestTags[0].category, C::drinks);
    EXPECT_EQ(ticks.topGuestTags[1].category, C::atmosphere);
    // Equal positive shares (100 %): the larger signal count first, equal counts in category order.
    EXPECT_EQ(categoriesOf(ticks.strongestCategories), (QList<FeedbackCategory>{C::drinks, C::atmosphere}));

    // Equal shares of 50 %: service has four signals, food and value two each.
    const DashboardStats mixed = statsOf({
        {.id = "a", .tags = {"value", "food"}, .negativeTags = {"service"}},
        {.id = "b", .tags = {"service"}, .negativeTags = {"value", "food"}},
        {.id = "c", .tags = {"service"}},
        {.id = "d", .negativeTags = {"service"}},
    });
    EXPECT_EQ(categoriesOf(mixed.weakestCategories), (QList<FeedbackCategory>{C::service, C::food}));
    EXPECT_EQ(categoriesOf(mixed.strongestCategories), (QList<FeedbackCategory>{C::service, C::food}));
}

// A quote takes its weight and tone from the analysis as soon as the feedback has one, even if
// that says nothing about the category. Only without an analysis does a negative tick stand in,
// with a weight of 0.9 and a negative tone.
TEST(DashboardStats, EvidenceWeightAndToneFollowTheAnalysisOrTheTick)
{
    struct Case {
        const char *name;
        Row row;
        // When this is empty the loop stops before the polarity and the quote, so their values in
        // such a case mean nothing.
        std::optional<double> weight; // none: no evidence
        FeedbackPolarity polarity;
        const char *quote;
    };
    // The stored confidence is expected unchanged: 0.05 stays 0.05 here, although the same value
    // counts as 0.15 in the category weights. A verdict that is not marked as mentioned still
    // supplies confidence and tone once a tick has made the feedback an issue.
    const Case cases[] = {
        {"tick without analysis",
         {.id = "f", .negativeTags = {"service"}, .comment = "  Slow service  "},
         0.9,
         FeedbackPolarity::negative,
         "Slow service"},
        {"tick without a comment",
         {.id = "f", .negativeTags = {"service"}},
         std::nullopt,
         FeedbackPolarity::negative,
         ""},
        {"tick, analysis silent on the category",
         {.id = "f", .negativeTags = {"service"}, .comment = "Waited", .analysis = std::vector<Verdict>{}},
         0.0,
         FeedbackPolarity::none,
         "Waited"},
        {"tick, analysis positive on it",
         {.id = "f",
          .negativeTags = {"service"},
          .comment = "Waited",
          .analysis = std::vector<Verdict>{{"service", false, "positive", 0.4}}},
         0.4,
         FeedbackPolarity::positive,
         "Waited"},
        {"analysis quote wins over the comment, stored confidence",
         {.id = "f",
          .comment = "Comment",
          .analysis = std::vector<Verdict>{{"service", true, "mixed", 0.05, " Rude "}}},
         0.05,
         FeedbackPolarity::mixed,
         "Rude"},
        {"blank analysis quote falls back to the comment",
         {.id = "f", .comment = "Comment", .analysis = std::vector<Verdict>{{"service", true, "negative", 0.7, "   "}}},
         0.7,
         FeedbackPolarity::negative,
         "Comment"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const DashboardStats stats = statsOf({c.row});
        const ExpandedCategoryStat &service = expanded(stats, C::service);
        // Holds in every case, also without a comment: lacking a quote removes the evidence but
        // not the signal.
        EXPECT_EQ(service.negativeSignalCount, 1);
        if (!c.weight) {
            EXPECT_TRUE(service.evidences.isEmpty());
            continue;
        }
        ASSERT_EQ(service.evidences.size(), 1);
        const IssueEvidence &evidence = service.evidences[0];
        EXPECT_DOUBLE_EQ(evidence.weight, *c.weight);
        EXPECT_EQ(evidence.polarity, c.polarity);
        EXPECT_EQ(evidence.quote, QString::fromUtf8(c.quote));
        EXPECT_EQ(evidence.feedbackId, QStringLiteral("f"));
        EXPECT_EQ(evidence.rating, 3);
        EXPECT_EQ(evidence.createdAt, ZInstant::parse(QStringLiteral("2026-01-05T12:00:00Z")));
    }
}

// Quotes are ranked by weight and then by the newer date. Of those that differ only in case,
// punctuation or spacing, the first in that ranking stays, and five at most remain.
TEST(DashboardStats, EvidencesAreTheFiveStrongestDistinctQuotes)
{
    // The weight is passed as the verdict's confidence, which becomes the weight of the evidence.
    const auto issue = [](std::string id, std::string quote, double weight, std::string createdAt) {
        return Row{.id = std::move(id),
                   .analysis = std::vector<Verdict>{{"food", true, "negative", weight, std::move(quote)}},
                   .createdAt = std::move(createdAt)};
    };
    // By weight, c would lead but has no letters or digits, so it drops out. Then a stays and b is
    // its duplicate, f stays and g is its duplicate, e goes before d by date, and h fills the
    // fifth place. That leaves none for i and j.
    const DashboardStats stats = statsOf({
        issue("a", "Two words!!", 0.9, "2026-01-01T10:00:00Z"),
        issue("b", "two   words", 0.7, "2026-01-02T10:00:00Z"), // the same key as "Two words!!"
        issue("c", "!!! ??? 😡", 0.95, "2026-01-01T10:00:00Z"), // no key at all
        issue("d", "Cold soup", 0.5, "2026-01-01T10:00:00Z"),
        issue("e", "Salty fries", 0.5, "2026-01-03T10:00:00Z"), // newer than d at the same weight
        issue("f", "Холодный суп", 0.6, "2026-01-01T10:00:00Z"),
        issue("g", "ХОЛОДНЫЙ суп!", 0.55, "2026-01-01T10:00:00Z"), // the same key as f
        issue("h", "Κρύο φαγητό", 0.4, "2026-01-01T10:00:00Z"),
        issue("i", "Stale bread", 0.3, "2026-01-01T10:00:00Z"),
        issue("j", "Burnt pizza", 0.2, "2026-01-01T10:00:00Z"),
    });
    const ExpandedCategoryStat &food = expanded(stats, C::food);
    // All ten count as signals: dropping duplicates and limiting the list affect only the quotes.
    EXPECT_EQ(food.negativeSignalCount, 10);
    EXPECT_EQ(quotesOf(food),
              (QStringList{QStringLiteral("Two words!!"), QStringLiteral("Холодный суп"), QStringLiteral("Salty fries"),
                           QStringLiteral("Cold soup"), QStringLiteral("Κρύο φαγητό")}));
}

// The limit counts UTF-16 code units after trimming, and the ellipsis comes on top of it.
TEST(DashboardStats, QuotesAreTrimmedAndCutAt180CodeUnitsWithoutSplittingACharacter)
{
    const QString exact(180, QLatin1Char('a'));
    const QString emoji = QString::fromUtf8("😀"); // two UTF-16 code units
    struct Case {
        const char *name;
        QString comment;
        QString quote;
    };
    // With 179 letters before it, the emoji fills units 180 and 181, and a cut at 180 would leave
    // half of it, so the whole emoji goes. With 178 letters it ends exactly at 180 and stays.
    const Case cases[] = {
        {"200 characters", QString(200, QLatin1Char('x')), QString(180, QLatin1Char('x')) + QChar(0x2026)},
        {"exactly 180", exact, exact},
        {"180 after trimming", QStringLiteral("   ") + exact + QStringLiteral("\n "), exact},
        {"emoji across the cut", QString(179, QLatin1Char('y')) + emoji + QStringLiteral("tail"),
         QString(179, QLatin1Char('y')) + QChar(0x2026)},
        {"emoji before the cut", QString(178, QLatin1Char('z')) + emoji + QStringLiteral("tail"),
         QString(178, QLatin1Char('z')) + emoji + QChar(0x2026)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const DashboardStats stats =
            statsOf({{.id = "f", .negativeTags = {"value"}, .comment = c.comment.toStdString()}});
        const ExpandedCategoryStat &value = expanded(stats, C::value);
        ASSERT_EQ(value.evidences.size(), 1);
        EXPECT_EQ(value.evidences[0].quote, c.quote);
        // 180 code units and the ellipsis are the longest result.
        EXPECT_LE(value.evidences[0].quote.size(), 181);
        // Fails on a lone surrogate, which is what a cut through an emoji would leave behind.
        EXPECT_TRUE(value.evidences[0].quote.isValidUtf16());
    }
}

// The evidences of a category as they are defined: every candidate, sorted by weight and then the newest first
// (a stable sort, so the input order breaks the remaining ties), the first of each duplicate key, at most five.
QList<IssueEvidence> evidencesBySorting(const QList<FeedbackModel> &feedbacks, FeedbackCategory category)
{
    // Cuts at 180 code units, or at 179 when the units on both sides of the cut form one surrogate
    // pair.
    const auto clamp = [](const QString &text) {
        if (text.size() <= 180)
            return text;
        const qsizetype cut = text.at(179).isHighSurrogate() && text.at(180).isLowSurrogate() ? 179 : 180;
        return text.left(cut) + QChar(0x2026);
    };
    // Reduces a quote to what makes it distinct: lower case, with only letters, combining marks,
    // the digits 0 to 9 and spaces kept, and runs of spaces merged. "COLD SOUP." and "cold
    // soup!" both become "cold soup". It works on whole code points, because half of a surrogate
    // pair could not be classified as a letter.
    const auto keyOf = [](const QString &quote) {
        const std::u32string lower = quote.toLower().toStdU32String();
        QString kept;
        for (const char32_t c : lower) {
            if (QChar::isLetter(c) || QChar::isMark(c) || (c >= U'0' && c <= U'9') || c == U' ')
                kept.append(QString::fromStdU32String(std::u32string(1, c)));
        }
        return kept.simplified();
    };
    QList<IssueEvidence> candidates;
    for (const FeedbackModel &f : feedbacks) {
        if (!hasNegativeIssueSignal(f, category))
            continue;
        // Stays empty only when the feedback has no analysis at all, because the weight and tone
        // below depend on that difference.
        std::optional<FeedbackCategoryAnalysis> analysis;
        if (f.aiAnalysis())
            analysis = f.aiAnalysis()->analysisFor(category);
        // The quote of the analysis is preferred and the comment is the fallback. Blank text
        // counts as missing in both.
        QString quote;
        if (analysis && analysis->evidence() && !analysis->evidence()->trimmed().isEmpty())
            quote = clamp(analysis->evidence()->trimmed());
        else if (f.comment() && !f.comment()->trimmed().isEmpty())
            quote = clamp(f.comment()->trimmed());
        if (quote.isEmpty())
            continue;
        candidates.append(
            IssueEvidence{f.id(), quote, f.rating(),
                          analysis ? analysis->confidence() : (f.negativeTags().contains(category) ? 0.9 : 0.0),
                          analysis ? analysis->polarity() : FeedbackPolarity::negative, f.createdAt()});
    }
    // Sorting comes before the duplicates are removed, so the copy that stays is the strongest and
    // newest one.
    std::stable_sort(candidates.begin(), candidates.end(), [](const IssueEvidence &a, const IssueEvidence &b) {
        // Comparing doubles exactly is fine here, since the weights are stored values and not
        // results of arithmetic.
        if (a.weight != b.weight)
            return a.weight > b.weight;
        return a.createdAt.isAfter(b.createdAt);
    });
    QList<IssueEvidence> chosen;
    QStringList keys;
    for (const IssueEvidence &candidate : candidates) {
        const QString key = keyOf(candidate.quote);
        // A quote without a key is passed over before it can take one of the five places.
        if (key.isEmpty() || keys.contains(key))
            continue;
        keys.append(key);
        chosen.append(candidate);
        if (chosen.size() == 5)
            break;
    }
    return chosen;
}

// Feedbacks drawn at random from small pools, so that quotes repeat in other spellings, weights and times tie,
// and quotes without any key, long ones and ones in other scripts turn up.
QList<FeedbackModel> randomFeedbacks(int count, unsigned seed)
{
    // The seed makes a run repeatable on one build. The distributions and the order in which call
    // arguments are evaluated are left to the implementation, so another compiler or standard
    // library may draw other lists. Expectations should be computed from the drawn list, not
    // copied from a run.
    std::mt19937 random(seed);
    // The upper bound of the distribution is inclusive, hence n - 1 for an index into n items.
    const auto pick = [&random](int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(random)); };
    const auto chance = [&random](double p) { return std::bernoulli_distribution(p)(random); };
    const QStringList quotes = {
        QStringLiteral("Cold soup"),      QStringLiteral("cold   soup!"),
        QStringLiteral("COLD SOUP."),     QStringLiteral("Slow service"),
        QStringLiteral(" slow service "), QStringLiteral("Rude waiter"),
        QStringLiteral("!!! ???"),        QStringLiteral("   "),
        QStringLiteral("Холодный суп"),   QStringLiteral("холодный СУП!"),
        QStringLiteral("Κρύο φαγητό"),    QStringLiteral("Too loud 😡"),
        QStringLiteral("too loud"),       QStringLiteral("Pricey"),
        QString(200, QLatin1Char('w')),   QString(179, QLatin1Char('v')) + QStringLiteral("😀!")};
    // Includes values below 0.15 and above 1, so the weights are clamped at both ends while the
    // evidence keeps the stored number.
    const double confidences[] = {0.0, 0.1, 0.15, 0.5, 0.7, 0.9, 1.0, 1.2};
    const FeedbackPolarity polarities[] = {FeedbackPolarity::positive, FeedbackPolarity::negative,
                                           FeedbackPolarity::mixed, FeedbackPolarity::none};
    const QList<FeedbackCategory> categories = FeedbackCategoryX::all();
    const ZInstant start = ZInstant::parse(QStringLiteral("2026-01-01T00:00:00Z"));
    QList<FeedbackModel> feedbacks;
    for (int i = 0; i < count; ++i) {
        QList<FeedbackCategory> tags;
        QList<FeedbackCategory> negativeTags;
        std::map<FeedbackCategory, FeedbackCategoryAnalysis> verdicts;
        for (const FeedbackCategory category : categories) {
            if (chance(0.15))
                tags.append(category);
            if (chance(0.12))
                negativeTags.append(category);
            if (chance(0.02))
                negativeTags.append(category); // a repeat
            // Drawn apart from the ticks, so a category can be ticked one way and judged the
            // other, or be judged without being mentioned.
            if (chance(0.5)) {
                verdicts[category] = FeedbackCategoryAnalysis(
                    chance(0.7), polarities[pick(4)], confidences[pick(8)],
                    chance(0.6) ? std::optional<QString>(quotes[pick(int(quotes.size()))]) : std::nullopt);
            }
        }
        std::optional<FeedbackAIAnalysis> analysis;
        // Otherwise the verdicts drawn above are discarded, and the ticks and the comment alone
        // decide.
        if (chance(0.6))
            analysis = FeedbackAIAnalysis(QStringLiteral("s"), verdicts);
        // The creation time is one of only 40 full hours, so in a long list many feedbacks share
        // it and the input order has to break the ties.
        feedbacks.append(FeedbackModel(
            QStringLiteral("f") + QString::number(i), QStringLiteral("r1"), std::nullopt, 1 + pick(5),
            chance(0.7) ? std::optional<QString>(quotes[pick(int(quotes.size()))]) : std::nullopt, std::nullopt, tags,
            negativeTags, analysis, start.addMicroseconds(qint64(pick(40)) * 3'600'000'000)));
    }
    return feedbacks;
}

// Where the pages are split must leave no trace in the result, and the quotes must match the
// sorting version, which sees all candidates at once.
TEST(DashboardStats, FoldingPageByPageGivesTheStatisticsOfTheWholeList)
{
    const QList<FeedbackModel> feedbacks = randomFeedbacks(10'000, 38);
    const DashboardStats whole = DashboardStats::fromFeedbacks(feedbacks, DashboardPeriod::allTime);
    // Pages of uneven sizes, as a short last page or rows arriving in other batches would give.
    std::mt19937 random(7);
    DashboardStatsAccumulator accumulator;
    for (qsizetype first = 0; first < feedbacks.size();) {
        // The last page may reach past the end of the list; the inner loop stops at the end and
        // the outer one then finishes.
        const qsizetype size = std::uniform_int_distribution<qsizetype>(1, 1500)(random);
        for (qsizetype i = first; i < std::min(feedbacks.size(), first + size); ++i)
            accumulator.add(feedbacks[i]);
        first += size;
    }
    EXPECT_EQ(accumulator.finish(DashboardPeriod::allTime), whole);
    EXPECT_EQ(whole.totalFeedbacks, 10'000);
    int evidences = 0;
    for (const ExpandedCategoryStat &stat : whole.expandedStats) {
        SCOPED_TRACE(FeedbackCategoryX::id(stat.category).toStdString());
        EXPECT_EQ(stat.evidences, evidencesBySorting(feedbacks, stat.category));
        evidences += int(stat.evidences.size());
    }
    // Five quotes in each of the five categories. This shows that the long list fills every place
    // and that the comparisons above were not made on empty lists.
    EXPECT_EQ(evidences, 25);
    // Short lists, where weaker quotes still make the five and are pushed out as stronger ones come.
    for (unsigned seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        const QList<FeedbackModel> few = randomFeedbacks(40, seed);
        const DashboardStats stats = DashboardStats::fromFeedbacks(few, DashboardPeriod::weekly);
        for (const ExpandedCategoryStat &stat : stats.expandedStats)
            EXPECT_EQ(stat.evidences, evidencesBySorting(few, stat.category));
    }
}

// Pages folded apart (as worker threads fold the pages of a read side by side) and appended in their order give
// the statistics of the whole list to the bit: sums of doubles depend on their order, and ties between quotes on
// the place of each feedback in the whole list.
TEST(DashboardStats, PagesFoldedApartAndAppendedInTurnGiveTheStatisticsOfTheWholeList)
{
    // A different seed from the page-by-page test, so the two do not share their data.
    QList<FeedbackModel> feedbacks = randomFeedbacks(10'000, 41);
    // Ratings far beyond one to five, whose sum is not exact in doubles.
    for (const qsizetype i : {qsizetype(17), qsizetype(4'321), qsizetype(9'876)}) {
        const FeedbackModel &f = feedbacks[i];
        // The record is built anew from its own fields with only the rating changed. The new value
        // is complete before it is assigned, so reading through the reference to the old one is
        // fine.
        feedbacks[i] = FeedbackModel(f.id(), f.restaurantId(), f.tableId(), (qint64(1) << 60) + 3 * i, f.comment(),
                                     f.ipHash(), f.tags(), f.negativeTags(), f.aiAnalysis(), f.createdAt());
    }
    const DashboardStats whole = DashboardStats::fromFeedbacks(feedbacks, DashboardPeriod::allTime);
    struct Case {
        const char *name;
        // At least one size must be above zero, or the loop over the pages would never advance.
        std::vector<qsizetype> pageSizes; // repeated to the end of the list
    };
    const Case cases[] = {{"pages of a thousand", {1000}},
                          {"one feedback a page", {1}},
                          {"uneven pages with empty ones", {0, 7, 1500, 0, 333, 1, 2048}},
                          {"one page", {10'000}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DashboardStatsAccumulator accumulator;
        qsizetype first = 0;
        for (size_t page = 0; first < feedbacks.size(); ++page) {
            // Sizes repeat in a cycle. A size of 0 gives a part without any feedback, and
            // appending it must change nothing.
            const qsizetype size = c.pageSizes[page % c.pageSizes.size()];
            // Each page gets its own accumulator made for being appended, while the one that
            // collects them and is finished is an ordinary one.
            DashboardStatsAccumulator part = DashboardStatsAccumulator::forPart();
            for (qsizetype i = first; i < std::min(feedbacks.size(), first + size); ++i)
                part.add(feedbacks[i]);
            // Must happen in list order, because the position of a feedback breaks ties between
            // quotes of equal weight and time.
            accumulator.append(part);
            first += size;
        }
        EXPECT_EQ(accumulator.count(), 10'000);
        EXPECT_EQ(accumulator.finish(DashboardPeriod::allTime), whole);
    }
    // Parts appended to parts, the way pages of pages would be.
    DashboardStatsAccumulator halves[2] = {DashboardStatsAccumulator::forPart(), DashboardStatsAccumulator::forPart()};
    for (qsizetype first = 0; first < feedbacks.size(); first += 250) {
        DashboardStatsAccumulator part = DashboardStatsAccumulator::forPart();
        // Needs no check against the end of the list, because 250 divides 10,000 evenly. Another
        // part size would have to keep that or add the check.
        for (qsizetype i = first; i < first + 250; ++i)
            part.add(feedbacks[i]);
        halves[first < 5'000 ? 0 : 1].append(part);
    }
    DashboardStatsAccumulator accumulator;
    // The first half has to go in before the second, for the same reasons of rounding and ties.
    accumulator.append(halves[0]);
    accumulator.append(halves[1]);
    EXPECT_EQ(accumulator.finish(DashboardPeriod::allTime), whole);
}

// Equality has to look at the contents and reach into the nested lists, since the other tests
// compare whole statistics.
TEST(DashboardStats, RecordsCompareByValue)
{
    const std::vector<Row> rows = {{.id = "f1", .rating = 2, .negativeTags = {"food"}, .comment = "Cold"}};
    EXPECT_EQ(statsOf(rows), statsOf(rows));
    // The rows are the same, so only the period makes the difference.
    EXPECT_NE(statsOf(rows), statsOf(rows, DashboardPeriod::daily));
    std::vector<Row> other = rows;
    // The comment shows up only as the quote of an evidence; the counts, ratings and weights stay
    // equal.
    other[0].comment = "Lukewarm";
    EXPECT_NE(statsOf(rows), statsOf(other));
}

} // namespace
