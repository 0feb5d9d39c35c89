/*
 * Checks how decoded insights data behaves at its edges: weekly summary rows, the reply of the
 * generation trigger, and the location built for one insight. The summary tests start from row(),
 * a well-formed row, change one part of it, pass it to AISummaryModel::fromJson and compare the
 * flattened labels and highlight texts in order. Together they draw a line between two kinds of
 * bad input: identifiers and dates of the wrong shape throw ZFormatException, while odd values in
 * the generated text, topics, highlights and figures are dropped or read as absent. The tests
 * share constants but no mutable state.
 */
#include "features/ai_insights/domain/ai_summary_model.h"
#include "features/ai_insights/domain/weekly_summary_generation_result.h"
#include "features/ai_insights/ui/insights_navigation.h"
#include "platform/errors/z_exception.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

using PlainJson = nlohmann::json;

PlainJson row(const PlainJson &summaryText, const PlainJson &topics = nullptr, const PlainJson &highlights = nullptr)
{
    return PlainJson{{"id", "s1"},
                     {"restaurant_id", "r1"},
                     {"period_type", "weekly"},
                     {"period_start", "2026-01-05"},
                     {"period_end", "2026-01-11"},
                     {"summary_text", summaryText},
                     {"topics", topics},
                     {"highlights", highlights},
                     {"avg_rating", 4.26},
                     {"feedback_count", 12.7},
                     {"created_at", "2026-01-12T06:00:03.123456+00:00"}};
}

// Keeps the order of the topics, so comparing the result with an expected list checks count, order
// and text in one step.
QStringList labels(const AISummaryModel &summary)
{
    QStringList out;
    for (const AISummaryTopic &topic : summary.topics)
        out << topic.label;
    return out;
}

QStringList highlightSummaries(const QList<AISummaryHighlight> &highlights)
{
    QStringList out;
    for (const AISummaryHighlight &highlight : highlights)
        out << highlight.summary;
    return out;
}

// One stored row and what must be read from it. The cases are filled by position, so a new member
// belongs at the end or has to be added to each case.
struct TextCase {
    const char *name;
    PlainJson summaryText;
    PlainJson topicsColumn;
    PlainJson highlightsColumn;
    QString expectedText;
    QStringList expectedTopics;
    QStringList expectedHighlights;
};

// The column texts differ from those inside kObject, so a result shows which source it came from.
// PlainJson::array() is spelled out because the library guesses the type of a plain braced list
// from its contents, and a list of pairs that begin with a string would turn into an object.
const PlainJson kColumnTopics = PlainJson::array({PlainJson{{"label", "Column topic"}}});
const PlainJson kColumnHighlights = PlainJson::array({PlainJson{{"summary", "Column highlight"}}});
// The topic is named under "topic" here, under "label" in the columns and under "name" in a later
// case; all three must end up as the label.
const char *const kObject =
    R"({"summary_text":"Embedded text","topics":[{"topic":"Wait times","mention_count":3}],"highlights":[{"summary":"Slow service"}]})";

std::vector<TextCase> textCases()
{
    const QString fenced = QStringLiteral("```JSON\n") + QString::fromLatin1(kObject) + QStringLiteral("\n```");
    // Breaks off inside the key after "topics", so a parser rejects the whole text although the
    // summary and the topics are complete. The label holds a bracket pair: a search for the first
    // closing bracket would cut the array in the middle of "Bar [counter]". The escapes are JSON's
    // own, and the expected text has a real quote and a real line break in their place.
    const QString truncated = QStringLiteral(
        R"({"summary_text": "Cut \"short\"\nhere", "topics": [{"label": "Bar [counter]"}, "Terrace"], "highl)");
    // JSON knows no \q escape, so strict parsing fails. The expected text turns \" into a plain
    // quote but keeps the backslash before the q. The topics array is opened and not closed, so it
    // yields nothing.
    const QString badEscape = QStringLiteral(R"({"summary_text": "Bad \q escape \"quoted\"", "topics": [)");
    // Not a raw literal: \n is a real line break, which JSON forbids inside a string, while \\t
    // stays a backslash and a t. A JSON parser would have made a tab of the latter, so the
    // expected backslash shows that the text came by the fallback.
    const QString rawBreak = QStringLiteral("{\"summary_text\": \"Line one\nline two \\t tab\", \"x\": 1}");
    // Valid JSON whose summary_text is a number. Its topics are used, but with no text to show,
    // the whole raw string stays as the summary.
    const QString noText = QStringLiteral(R"({"topics": [{"name": "Only topics"}], "summary_text": 3})");
    // The order is name, stored text, topics column, highlights column, then the three
    // expectations. Null and an empty array both count as an empty column and are filled from the
    // embedded object. Each column is decided for itself: in "a non-empty column wins" the topics
    // come from the column and the highlights from the object. "[1, 2]" parses without error but
    // is not an object, so it is kept as prose.
    return {
        {"prose keeps its blanks",
         "  Guests loved the terrace.  ",
         kColumnTopics,
         kColumnHighlights,
         QStringLiteral("  Guests loved the terrace.  "),
         {QStringLiteral("Column topic")},
         {QStringLiteral("Column highlight")}},
        {"absent text", nullptr, nullptr, nullptr, QString(), {}, {}},
        {"bare object fills empty columns",
         kObject,
         PlainJson::array(),
         nullptr,
         QStringLiteral("Embedded text"),
         {QStringLiteral("Wait times")},
         {QStringLiteral("Slow service")}},
        {"fenced object, json in capitals",
         fenced.toStdString(),
         nullptr,
         nullptr,
         QStringLiteral("Embedded text"),
         {QStringLiteral("Wait times")},
         {QStringLiteral("Slow service")}},
        {"a non-empty column wins",
         kObject,
         kColumnTopics,
         nullptr,
         QStringLiteral("Embedded text"),
         {QStringLiteral("Column topic")},
         {QStringLiteral("Slow service")}},
        {"object without a text summary keeps the raw text",
         noText.toStdString(),
         nullptr,
         nullptr,
         noText,
         {QStringLiteral("Only topics")},
         {}},
        {"truncated object is recovered",
         truncated.toStdString(),
         nullptr,
         kColumnHighlights,
         QStringLiteral("Cut \"short\"\nhere"),
         {QStringLiteral("Bar [counter]"), QStringLiteral("Terrace")},
         {QStringLiteral("Column highlight")}},
        {"invalid escape falls back to two replacements",
         badEscape.toStdString(),
         nullptr,
         nullptr,
         QStringLiteral("Bad \\q escape \"quoted\""),
         {},
         {}},
        {"raw line break is malformed",
         rawBreak.toStdString(),
         nullptr,
         nullptr,
         QStringLiteral("Line one\nline two \\t tab"),
         {},
         {}},
        {"unrecoverable text stays as it is",
         "{ not json at all",
         kColumnTopics,
         nullptr,
         QStringLiteral("{ not json at all"),
         {QStringLiteral("Column topic")},
         {}},
        {"an array is no payload", "[1, 2]", nullptr, nullptr, QStringLiteral("[1, 2]"), {}, {}},
    };
}

TEST(AISummaryModel, ReadsTheSummaryTextOfEveryBackendGeneration)
{
    for (const TextCase &c : textCases()) {
        SCOPED_TRACE(c.name);
        const AISummaryModel summary = AISummaryModel::fromJson(row(c.summaryText, c.topicsColumn, c.highlightsColumn));
        EXPECT_EQ(summary.summaryText, c.expectedText);
        EXPECT_EQ(labels(summary), c.expectedTopics);
        EXPECT_EQ(highlightSummaries(summary.highlights), c.expectedHighlights);
    }
}

TEST(AISummaryModel, ReadsFieldsTopicsAndHighlightsByTheirRules)
{
    // Four entries give three topics. The null label falls through to "topic", and 4.9 mentions
    // are cut to 4. A bare string or number becomes the label itself, with 0 mentions, and the
    // object with nothing but a category is dropped. A number inside an object's label is treated
    // differently, as the test on odd members shows.
    const PlainJson topics = PlainJson::array(
        {PlainJson{{"label", nullptr}, {"topic", "Noise"}, {"polarity", "negative"}, {"mention_count", 4.9}},
         "Bare text", 7, PlainJson{{"category", "food"}}});
    // Three of the five entries survive. The one without a type counts as a problem and gets the
    // severity "medium". "Problem" with a capital matches neither list but stays in highlights,
    // and the entries without a summary or that are no object are left out.
    const PlainJson highlights =
        PlainJson::array({PlainJson{{"summary", "Cold soup"}, {"category", "food"}},
                          PlainJson{{"summary", "Friendly staff"}, {"type", "opportunity"}, {"severity", "low"}},
                          PlainJson{{"summary", "Odd"}, {"type", "Problem"}}, PlainJson{{"type", "problem"}}, "text"});
    const AISummaryModel summary = AISummaryModel::fromJson(row("Prose", topics, highlights));
    EXPECT_EQ(labels(summary),
              (QStringList{QStringLiteral("Noise"), QStringLiteral("Bare text"), QStringLiteral("7")}));
    EXPECT_EQ(summary.topics[0].mentionCount, 4);
    EXPECT_EQ(summary.topics[0].polarity, QStringLiteral("negative"));
    EXPECT_EQ(summary.topics[1].mentionCount, 0);
    EXPECT_EQ(highlightSummaries(summary.problemHighlights()), QStringList{QStringLiteral("Cold soup")});
    EXPECT_EQ(summary.problemHighlights()[0].severity, QStringLiteral("medium"));
    EXPECT_EQ(highlightSummaries(summary.opportunityHighlights()), QStringList{QStringLiteral("Friendly staff")});
    EXPECT_EQ(summary.highlights.size(), 3);
    // The count is optional; comparing it with 12 also fails when it is empty.
    EXPECT_EQ(summary.feedbackCount, 12);
    EXPECT_DOUBLE_EQ(*summary.avgRating, 4.26);
    // A date alone is local midnight; a time with an offset is UTC.
    EXPECT_FALSE(summary.periodStart.isUtc());
    // Compares the beginning alone, so whatever follows the seconds does not matter. Being local
    // midnight, it holds in whichever time zone the test runs.
    EXPECT_TRUE(summary.periodStart.toIso8601String().startsWith(QStringLiteral("2026-01-05T00:00:00")));
    EXPECT_TRUE(summary.createdAt.isUtc());

    // Takes both ways of having no value: avg_rating loses its key, feedback_count keeps its key
    // with null. Both must give an empty optional, not zero. The same row decoded twice must then
    // compare equal, which shows that equality goes by value.
    PlainJson bare = row("x");
    bare.erase("avg_rating");
    bare["feedback_count"] = nullptr;
    const AISummaryModel minimal = AISummaryModel::fromJson(bare);
    EXPECT_FALSE(minimal.avgRating);
    EXPECT_FALSE(minimal.feedbackCount);
    EXPECT_EQ(minimal, AISummaryModel::fromJson(bare));
    EXPECT_NE(minimal, summary);
}

TEST(AISummaryModel, RowsOfTheWrongShapeFail)
{
    struct Broken {
        const char *name;
        const char *key;
        PlainJson value;
    };
    // The null value of the first case is a marker for erasing the key. The year 0000 has the
    // digits of a proper date and must still be refused.
    const std::vector<Broken> cases = {
        {"missing id", "id", PlainJson()},
        {"numeric restaurant", "restaurant_id", 5},
        {"bad start", "period_start", "next monday"},
        {"start in year 0000", "period_start", "0000-06-15"},
        {"creation a number", "created_at", 3},
    };
    for (const Broken &c : cases) {
        SCOPED_TRACE(c.name);
        PlainJson broken = row("Prose");
        // Needs both the null and the name's prefix, so a later case can store an explicit null
        // under a name that does not begin with "missing".
        if (c.value.is_null() && std::string(c.name).starts_with("missing"))
            broken.erase(c.key);
        else
            broken[c.key] = c.value;
        EXPECT_THROW(AISummaryModel::fromJson(broken), ZFormatException);
    }
}

// The summary's own members are written by the AI, not by the console: one of another type reads as absent and the
// summary stays.
TEST(AISummaryModel, OddMembersOfTheSummaryReadAsAbsent)
{
    // A good topic placed beside the bad ones: it has to survive with its 2 mentions, which shows
    // that a bad neighbour costs no more than itself.
    const PlainJson lunch = PlainJson{{"label", "Lunch"}, {"mention_count", 2}};
    struct Odd {
        const char *name;
        PlainJson row;
        QStringList topics;
        QList<qint64> mentions;
        int highlights;
    };
    // Replaces one column in a fresh row that already holds the Lunch topic, so the cases cannot
    // affect one another.
    const auto with = [](const char *key, PlainJson value) {
        PlainJson changed = row("Prose", PlainJson::array({PlainJson{{"label", "Lunch"}, {"mention_count", 2}}}));
        changed[key] = std::move(value);
        return changed;
    };
    // A label of 5 alone drops the topic, but with a name beside it the name is taken, giving
    // "Soup". The mention count "3" is text and reads as 0, not 3. Of the two highlights, the one
    // whose summary is a number goes, and the one whose type is a number stays, hence 1.
    const std::vector<Odd> cases = {
        {"topic label a number", row("Prose", PlainJson::array({PlainJson{{"label", 5}}, lunch})), {"Lunch"}, {2}, 0},
        {"topic label a number beside a name",
         row("Prose", PlainJson::array({PlainJson{{"label", 5}, {"name", "Soup"}}})),
         {"Soup"},
         {0},
         0},
        {"mention count as text",
         row("Prose", PlainJson::array({PlainJson{{"label", "a"}, {"mention_count", "3"}}})),
         {"a"},
         {0},
         0},
        {"highlight summary a number",
         row("Prose", PlainJson::array({lunch}),
             PlainJson::array({PlainJson{{"summary", 1}}, PlainJson{{"summary", "Slow"}, {"type", 2}}})),
         {"Lunch"},
         {2},
         1},
        {"summary text not text", with("summary_text", PlainJson::array()), {"Lunch"}, {2}, 0},
        {"rating as text", with("avg_rating", "4.5"), {"Lunch"}, {2}, 0},
        {"count as text", with("feedback_count", "12"), {"Lunch"}, {2}, 0},
    };
    for (const Odd &c : cases) {
        SCOPED_TRACE(c.name);
        const AISummaryModel summary = AISummaryModel::fromJson(c.row);
        EXPECT_EQ(summary.id, QStringLiteral("s1"));
        EXPECT_EQ(labels(summary), c.topics);
        QList<qint64> mentions;
        for (const AISummaryTopic &topic : summary.topics)
            mentions << topic.mentionCount;
        EXPECT_EQ(mentions, c.mentions);
        EXPECT_EQ(summary.highlights.size(), c.highlights);
    }
    // The loop compares topics and highlights, so the three replaced values are checked here. Qt
    // treats a null and an empty QString as equal, so the first line asks for no text, whichever
    // of the two it is.
    EXPECT_EQ(AISummaryModel::fromJson(with("summary_text", PlainJson::array())).summaryText, QString());
    EXPECT_EQ(AISummaryModel::fromJson(with("avg_rating", "4.5")).avgRating, std::nullopt);
    EXPECT_EQ(AISummaryModel::fromJson(with("feedback_count", "12")).feedbackCount, std::nullopt);
}

TEST(WeeklySummaryGenerationResult, ReadsTheTriggerReply)
{
    const auto read = [](const char *text) { return WeeklySummaryGenerationResult::fromJson(PlainJson::parse(text)); };
    // One reply can answer yes to both questions, since its reasons name a summary that already
    // exists and a period without feedback.
    const auto upToDate = read(
        R"({"generatedCount":0,"failedCount":0,"results":[{"reason":"already_generated"},{"reason":"no_feedback_in_period"}]})");
    EXPECT_TRUE(upToDate.isAlreadyUpToDate());
    EXPECT_TRUE(upToDate.hadNoEligibleFeedback());
    // A null count is accepted like a missing one, whereas a count written as text is refused
    // further down.
    const auto noFeedback = read(R"({"generatedCount":null,"results":[{"reason":"no_feedback_in_period"}]})");
    EXPECT_FALSE(noFeedback.isAlreadyUpToDate());
    EXPECT_TRUE(noFeedback.hadNoEligibleFeedback());
    // The reason already_generated is not enough by itself: with one summary generated and two
    // failed, the reply is not up to date.
    const auto generated = read(R"({"generatedCount":1,"failedCount":2,"results":[{"reason":"already_generated"}]})");
    EXPECT_FALSE(generated.isAlreadyUpToDate());
    EXPECT_EQ(generated.generatedCount, 1);
    // A reason that is not text is left out; it does not turn a finished generation into a failure.
    const auto odd = read(R"({"success":true,"results":[{"reason":null},{"reason":7},{"id":"x"},"no object"]})");
    EXPECT_TRUE(odd.reasons.isEmpty());
    EXPECT_TRUE(read(R"({"success":true})").reasons.isEmpty());
    // Unlike the count in a summary row, which reads as absent when it is text, a count of "1"
    // makes this reply fail. So do results that are an object and a reply that is an array.
    for (const char *bad : {R"({"skippedCount":"1"})", R"({"generatedCount":"1"})", R"({"results":{}})", R"([1])"})
        EXPECT_THROW(read(bad), ZFormatException) << bad;
}

// A missing id and a null id both lead to the list. The slash has to become %2F, or "a b/c" would
// split into two path segments. The marks !*'() stay as they are, although Qt's percent encoding
// would escape them by default. The letter ä is encoded as its two UTF-8 bytes, C3 and A4.
TEST(InsightsLocation, EncodesTheIdAsOneUriComponent)
{
    EXPECT_EQ(insightsLocation(), QStringLiteral("/insights"));
    EXPECT_EQ(insightsLocation(QString()), QStringLiteral("/insights"));
    EXPECT_EQ(insightsLocation(QStringLiteral("a b/c")), QStringLiteral("/insights/a%20b%2Fc"));
    EXPECT_EQ(insightsLocation(QStringLiteral("id!*'()~-_.")), QStringLiteral("/insights/id!*'()~-_."));
    EXPECT_EQ(insightsLocation(QStringLiteral("x&y=ä")), QStringLiteral("/insights/x%26y%3D%C3%A4"));
}

} // namespace
