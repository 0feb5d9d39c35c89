/*
 * Pins down how FeedbackModel::fromJson turns a database row into a record, and what is then
 * derived from that record. The helper row() supplies a valid row and applies a few changes to it,
 * so a case states only what differs. The row's own members are read strictly, and a wrong type
 * there throws ZFormatException, while the AI analysis is read leniently and falls back to
 * defaults. The later tests cover equality, relevant categories, the negative signal, category
 * ids, the page cursor and the table label, mostly on records made the same way.
 */
#include "features/feedback/domain/feedback_model.h"
#include "features/feedback/domain/feedback_page_cursor.h"
#include "features/feedback/domain/feedback_polarity.h"
#include "features/feedback/domain/feedback_table_label.h"
#include "platform/errors/z_exception.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace {

using Json = nlohmann::json;
using C = FeedbackCategory;
using Categories = QList<FeedbackCategory>;

// With no changes this is a row that reads without error. Its one good tag is food and it has no
// bad tags and no analysis, which the expectations of many cases rely on.
Json row(const Json &changes = Json::object())
{
    Json base = Json::parse(R"({
        "id": "f-1", "restaurant_id": "r-1", "table_id": null, "rating": 4, "comment": "Soup <b>cold</b>",
        "ip_hash": "abc", "tags": ["food"], "negative_tags": null, "ai_analysis": null,
        "created_at": "2026-03-07T09:05:00.123456+00:00"
    })");
    // A change replaces a whole member and does not merge into it. Setting null and erasing are
    // different cases: {"tags", nullptr} leaves the key with a null, {"tags", erase} removes the
    // key. Changes given as empty braces are a null Json, over which this loop does nothing.
    for (const auto &[key, value] : changes.items()) {
        if (value.is_object() && value.contains("$erase"))
            base.erase(key);
        else
            base[key] = value;
    }
    return base;
}

// A marker that row() recognises by its key and that never reaches the model itself.
const Json erase = Json{{"$erase", true}};

// One table row: what to change in the valid row, and the checks to run on the record read from
// it. An ASSERT inside a check leaves only that check, so the remaining cases still run.
struct ReadCase {
    const char *name;
    Json changes;
    std::function<void(const FeedbackModel &)> check;
};

TEST(FeedbackModel, ReadsRowsByTheTypeAndAbsenceRules)
{
    const ReadCase cases[] = {
        {"tags keep known ids in order with repeats",
         {{"tags", Json::array({"food", "FOOD", "soup", "service", "food", 3})}},
         [](const FeedbackModel &m) {
             // Of the six entries, FOOD fails on its case, soup is unknown and 3 is not a text.
             // The repeated food stays, since the list is not made unique.
             EXPECT_EQ(m.tags(), (Categories{C::food, C::service, C::food}));
         }},
        {"absent and null lists are empty",
         {{"tags", erase}, {"negative_tags", nullptr}},
         [](const FeedbackModel &m) {
             EXPECT_TRUE(m.tags().isEmpty());
             EXPECT_TRUE(m.negativeTags().isEmpty());
         }},
        {"a whole floating rating", {{"rating", 4.0}}, [](const FeedbackModel &m) { EXPECT_EQ(m.rating(), 4); }},
        {"a fractional rating is cut toward zero",
         {{"rating", -2.9}},
         [](const FeedbackModel &m) { EXPECT_EQ(m.rating(), -2); }},
        {"optional texts absent",
         {{"table_id", erase}, {"comment", erase}, {"ip_hash", erase}},
         [](const FeedbackModel &m) {
             EXPECT_FALSE(m.tableId());
             EXPECT_FALSE(m.comment());
             EXPECT_FALSE(m.ipHash());
         }},
        {"optional texts given",
         {{"table_id", "t-1"}},
         [](const FeedbackModel &m) {
             EXPECT_EQ(m.tableId(), QStringLiteral("t-1"));
             EXPECT_EQ(m.comment(), QStringLiteral("Soup <b>cold</b>"));
             EXPECT_EQ(m.ipHash(), QStringLiteral("abc"));
         }},
        {"microseconds and UTC kept",
         {},
         [](const FeedbackModel &m) {
             EXPECT_TRUE(m.createdAt().isUtc());
             // The row says +00:00 and the text printed ends in Z: the instant is kept, not the
             // spelling of its zone. All six digits of the fraction survive.
             EXPECT_EQ(m.createdAt().toIso8601String(), QStringLiteral("2026-03-07T09:05:00.123456Z"));
         }},
        {"an offset gives the UTC instant",
         {{"created_at", "2026-03-07T09:05:00+02:00"}},
         [](const FeedbackModel &m) {
             // 09:05 at two hours ahead of UTC is 07:05 UTC. The printed form has six fraction
             // digits even though the row gave none.
             EXPECT_EQ(m.createdAt().toIso8601String(), QStringLiteral("2026-03-07T07:05:00.000000Z"));
         }},
        {"no zone gives a local time",
         {{"created_at", "2026-03-07T09:05:00"}},
         [](const FeedbackModel &m) { EXPECT_FALSE(m.createdAt().isUtc()); }},
        {"analysis null", {{"ai_analysis", nullptr}}, [](const FeedbackModel &m) { EXPECT_FALSE(m.aiAnalysis()); }},
        {"analysis as JSON text",
         {{"ai_analysis", R"({"summary":"x"})"}},
         [](const FeedbackModel &m) { EXPECT_FALSE(m.aiAnalysis()); }},
        {"analysis as a list",
         {{"ai_analysis", Json::array({1})}},
         [](const FeedbackModel &m) { EXPECT_FALSE(m.aiAnalysis()); }},
        {"empty analysis",
         {{"ai_analysis", Json::object()}},
         [](const FeedbackModel &m) {
             // An empty object counts as an analysis, unlike the null, the text and the list
             // above, which give none at all.
             ASSERT_TRUE(m.aiAnalysis());
             EXPECT_EQ(*m.aiAnalysis(), FeedbackAIAnalysis());
             EXPECT_EQ(m.aiAnalysis()->summary(), QString());
             // The analysis holds an entry for each of the five categories even when the row names
             // none, so a lookup finds a default verdict instead of nothing.
             EXPECT_EQ(m.aiAnalysis()->categories().size(), 5u);
             EXPECT_TRUE(m.aiAnalysis()->mentionedCategories().isEmpty());
         }},
        {"one verdict, defaults elsewhere",
         {{"ai_analysis", {{"categories", {{"food", {{"mentioned", true}, {"polarity", "negative"}}}}}}}},
         [](const FeedbackModel &m) {
             ASSERT_TRUE(m.aiAnalysis());
             // The row gives neither confidence nor evidence, so they take their defaults of 0.0
             // and none. The other four categories must stay at the default verdict.
             EXPECT_EQ(m.aiAnalysis()->analysisFor(C::food),
                       FeedbackCategoryAnalysis(true, FeedbackPolarity::negative, 0.0, std::nullopt));
             for (C other : {C::drinks, C::service, C::atmosphere, C::value})
                 EXPECT_EQ(m.aiAnalysis()->analysisFor(other), FeedbackCategoryAnalysis());
         }},
        {"a full verdict",
         {{"ai_analysis",
           {{"summary", "Cold soup"},
            {"categories",
             {{"service", {{"mentioned", true}, {"polarity", "mixed"}, {"confidence", 0.92}, {"evidence", "slow"}}},
              {"dessert", {{"mentioned", true}}},
              {"value", "positive"}}}}}},
         [](const FeedbackModel &m) {
             ASSERT_TRUE(m.aiAnalysis());
             EXPECT_EQ(m.aiAnalysis()->summary(), QStringLiteral("Cold soup"));
             EXPECT_EQ(m.aiAnalysis()->analysisFor(C::service),
                       FeedbackCategoryAnalysis(true, FeedbackPolarity::mixed, 0.92, QStringLiteral("slow")));
             // The entry for value is a bare text and not an object, so it reads as the default
             // verdict and does not spoil the one for service.
             EXPECT_EQ(m.aiAnalysis()->analysisFor(C::value), FeedbackCategoryAnalysis());
             // The unknown dessert is dropped although it says mentioned, which leaves service
             // alone.
             EXPECT_EQ(m.aiAnalysis()->mentionedCategories(), Categories{C::service});
         }},
        {"loose words read as not mentioned and no polarity",
         {{"ai_analysis", {{"categories", {{"food", {{"mentioned", "true"}, {"polarity", "NEGATIVE"}}}}}}}},
         [](const FeedbackModel &m) { EXPECT_EQ(m.aiAnalysis()->analysisFor(C::food), FeedbackCategoryAnalysis()); }},
        {"categories that are not an object",
         {{"ai_analysis", {{"categories", Json::array({"food"})}}}},
         [](const FeedbackModel &m) { EXPECT_EQ(*m.aiAnalysis(), FeedbackAIAnalysis()); }},
    };
    for (const ReadCase &c : cases) {
        SCOPED_TRACE(c.name);
        // The record is a temporary that lives until the check returns, so a check must not keep a
        // reference to it.
        c.check(FeedbackModel::fromJson(row(c.changes)));
    }
}

TEST(FeedbackModel, WronglyTypedOrMissingMembersFailTheRow)
{
    // Each case breaks a single member, so the throw can be put down to it. Both large ratings lie
    // beyond the signed 64-bit limit of about 9.22e18: one is the floating value 1e19, the other
    // the integer 18446744073709551615. Being unsigned, the latter must be refused and not wrap to
    // a negative rating.
    const std::pair<const char *, Json> cases[] = {
        {"id missing", {{"id", erase}}},
        {"id a number", {{"id", 7}}},
        {"restaurant_id null", {{"restaurant_id", nullptr}}},
        {"rating missing", {{"rating", erase}}},
        {"rating a text", {{"rating", "4"}}},
        {"rating beyond 64 bits", {{"rating", 1e19}}},
        {"rating a huge integer", {{"rating", std::numeric_limits<std::uint64_t>::max()}}},
        {"table_id a number", {{"table_id", 3}}},
        {"comment a list", {{"comment", Json::array()}}},
        {"ip_hash a truth value", {{"ip_hash", true}}},
        {"tags a text", {{"tags", "food"}}},
        {"negative_tags an object", {{"negative_tags", Json::object()}}},
        {"created_at missing", {{"created_at", erase}}},
        {"created_at no time", {{"created_at", "yesterday"}}},
        {"created_at in year 0000", {{"created_at", "0000-06-15T00:00:00Z"}}},
    };
    for (const auto &[name, changes] : cases)
        EXPECT_THROW(FeedbackModel::fromJson(row(changes)), ZFormatException) << name;
    // The row itself must be an object; a list fails with the same exception as a bad member.
    EXPECT_THROW(FeedbackModel::fromJson(Json::array()), ZFormatException);
    // A non-finite rating can only come from a value built in code; it fails as well.
    Json notFinite = row();
    notFinite["rating"] = std::numeric_limits<double>::quiet_NaN();
    EXPECT_THROW(FeedbackModel::fromJson(notFinite), ZFormatException);
}

// The stored analysis is written by the AI, not by the console: a member of another type reads as absent, and the
// rest of the analysis stays.
TEST(FeedbackModel, OddMembersOfTheAnalysisReadAsAbsent)
{
    // The verdict each case starts from. Its four values all differ from the defaults, so a member
    // that was wrongly reset would show.
    const Json mentioned = {{"mentioned", true}, {"polarity", "negative"}, {"confidence", 0.8}, {"evidence", "cold"}};
    // Swaps one member of the food verdict and keeps the summary Fine. With confidence set to the
    // text "NaN", for instance, only the confidence may fall to 0.0, while negative and cold stay.
    const auto analysisWith = [&](const char *key, Json value) {
        Json food = mentioned;
        food[key] = std::move(value);
        return Json{{"ai_analysis", {{"summary", "Fine"}, {"categories", {{"food", food}}}}}};
    };
    // Holds the expected values after reading. Whether food is mentioned has no column, because no
    // case touches it and the loop expects true throughout.
    struct Case {
        const char *name;
        Json changes;
        QString summary;
        FeedbackPolarity polarity;
        double confidence;
        std::optional<QString> evidence;
    };
    const QString fine = QStringLiteral("Fine");
    const QString cold = QStringLiteral("cold");
    const Case cases[] = {
        {"summary a number",
         {{"ai_analysis", {{"summary", 5}, {"categories", {{"food", mentioned}}}}}},
         QString(),
         FeedbackPolarity::negative,
         0.8,
         cold},
        {"polarity a number", analysisWith("polarity", 1), fine, FeedbackPolarity::none, 0.8, cold},
        {"confidence a text", analysisWith("confidence", "NaN"), fine, FeedbackPolarity::negative, 0.0, cold},
        {"evidence an object", analysisWith("evidence", Json::object()), fine, FeedbackPolarity::negative, 0.8,
         std::nullopt},
        {"evidence a list", analysisWith("evidence", Json::array()), fine, FeedbackPolarity::negative, 0.8,
         std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const FeedbackModel feedback = FeedbackModel::fromJson(row(c.changes));
        // The analysis is optional and is dereferenced below, so the test has to stop here if it
        // is missing.
        ASSERT_TRUE(feedback.aiAnalysis());
        EXPECT_EQ(feedback.aiAnalysis()->summary(), c.summary);
        const FeedbackCategoryAnalysis food = feedback.aiAnalysis()->analysisFor(FeedbackCategory::food);
        EXPECT_TRUE(food.mentioned());
        EXPECT_EQ(food.polarity(), c.polarity);
        EXPECT_EQ(food.confidence(), c.confidence);
        EXPECT_EQ(food.evidence(), c.evidence);
    }
}

TEST(FeedbackModel, EqualityComparesEveryField)
{
    const FeedbackModel a = FeedbackModel::fromJson(row());
    EXPECT_EQ(a, FeedbackModel::fromJson(row()));
    // Repeated tags count in the comparison: a list with food twice is not equal to the base row's
    // single food.
    EXPECT_NE(a, FeedbackModel::fromJson(row({{"tags", Json::array({"food", "food"})}})));
    EXPECT_NE(a, FeedbackModel::fromJson(row({{"ip_hash", nullptr}})));
    // Differs from the base row by one microsecond, .123457 against .123456, so times are compared
    // to that precision.
    EXPECT_NE(a, FeedbackModel::fromJson(row({{"created_at", "2026-03-07T09:05:00.123457Z"}})));
    EXPECT_NE(FeedbackModel::fromJson(row({{"ai_analysis", {{"summary", "a"}}}})),
              FeedbackModel::fromJson(row({{"ai_analysis", {{"summary", "b"}}}})));
}

TEST(FeedbackModel, RelevantCategoriesJoinTagsAndMentionsInCanonicalOrder)
{
    // Food comes from the bad tags, service from both tag lists, and value from the analysis.
    // Drinks has a verdict but is not mentioned, so it stays out.
    const FeedbackModel feedback = FeedbackModel::fromJson(row(
        {{"tags", {"service"}},
         {"negative_tags", {"food", "service"}},
         {"ai_analysis", {{"categories", {{"value", {{"mentioned", true}}}, {"drinks", {{"mentioned", false}}}}}}}}));
    // Service appears once although two lists name it, and food comes first although the good tags
    // start with service: the order is that of the categories, not of the sources.
    EXPECT_EQ(feedback.relevantCategories(), (Categories{C::food, C::service, C::value}));
    // The base row's tag has to be removed here, as food alone would already make a relevant
    // category.
    EXPECT_TRUE(FeedbackModel::fromJson(row({{"tags", nullptr}})).relevantCategories().isEmpty());
}

TEST(FeedbackModel, NegativeIssueSignalCountsBadTagsAndNegativeOrMixedMentions)
{
    // Builds an analysis with a verdict on food only, the category that the loop below asks about.
    const auto verdict = [](bool mentioned, const char *polarity) {
        return Json{{"categories", {{"food", {{"mentioned", mentioned}, {"polarity", polarity}}}}}};
    };
    // A bad tag is enough by itself, even against a positive verdict. A verdict counts only when
    // it is both mentioned and negative or mixed; the unknown word meh reads as no polarity and so
    // gives no signal.
    const struct {
        const char *name;
        Json changes;
        bool signal;
    } cases[] = {
        {"bad tag beats a positive verdict",
         {{"negative_tags", {"food"}}, {"ai_analysis", verdict(true, "positive")}},
         true},
        {"negative mention", {{"ai_analysis", verdict(true, "negative")}}, true},
        {"mixed mention", {{"ai_analysis", verdict(true, "mixed")}}, true},
        {"negative but not mentioned", {{"ai_analysis", verdict(false, "negative")}}, false},
        {"mentioned without a polarity", {{"ai_analysis", verdict(true, "meh")}}, false},
        {"a good tag only", {{"tags", {"food"}}}, false},
        {"nothing at all", {{"tags", nullptr}}, false},
        {"a bad tag of another category", {{"negative_tags", {"drinks"}}}, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(hasNegativeIssueSignal(FeedbackModel::fromJson(row(c.changes)), C::food), c.signal) << c.name;
}

TEST(FeedbackModel, CategoryIdsAreExactNames)
{
    // Going from a category to its id and back must give the same category for every one in all(),
    // so no two of them can share an id.
    for (C category : FeedbackCategoryX::all())
        EXPECT_EQ(FeedbackCategoryX::fromId(FeedbackCategoryX::id(category)), category);
    EXPECT_EQ(FeedbackCategoryX::id(C::atmosphere), QStringLiteral("atmosphere"));
    // The lookup respects case, so Food with a capital is unknown, and a null text gives no
    // category either.
    EXPECT_FALSE(FeedbackCategoryX::fromId(QStringLiteral("Food")));
    EXPECT_FALSE(FeedbackCategoryX::fromId(QString()));
}

TEST(FeedbackModel, CursorAndTableLabel)
{
    const FeedbackModel feedback = FeedbackModel::fromJson(row({{"table_id", "t-2"}}));
    // The cursor takes the time and the id of the feedback it continues after.
    const FeedbackPageCursor cursor = FeedbackPageCursor::after(feedback);
    EXPECT_EQ(cursor.id, QStringLiteral("f-1"));
    EXPECT_EQ(cursor.createdAt, feedback.createdAt());

    const ZInstant at = ZInstant::parse(QStringLiteral("2026-01-01T00:00:00Z"));
    // Two tables share the id t-2 on purpose, to show which of them a lookup settles on. The time
    // is the same for all three because it plays no part.
    const QList<TableModel> tables = {
        TableModel(QStringLiteral("t-1"), QStringLiteral("r-1"), QStringLiteral("Bar"), QStringLiteral("q1"), at),
        TableModel(QStringLiteral("t-2"), QStringLiteral("r-1"), QStringLiteral("Terrace"), QStringLiteral("q2"), at),
        TableModel(QStringLiteral("t-2"), QStringLiteral("r-1"), QStringLiteral("Twin"), QStringLiteral("q3"), at)};
    // The first match in list order wins, so the label is Terrace and not Twin.
    EXPECT_EQ(resolveFeedbackTableLabel(feedback.tableId(), tables), QStringLiteral("Terrace"));
    // An id that no table has gives no label, and neither does a feedback without a table.
    EXPECT_FALSE(resolveFeedbackTableLabel(QStringLiteral("gone"), tables));
    EXPECT_FALSE(resolveFeedbackTableLabel(std::nullopt, tables));
}

} // namespace
