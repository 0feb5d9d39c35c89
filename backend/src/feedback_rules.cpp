/*
 * Turns feedback rows from the database into FeedbackRow values and decides which of them belong
 * to a category and a scope. Two sources speak for a category: the tag lists and the stored
 * analysis, which verdictFor() reads defensively. The other predicates build on these two, and
 * matchesScope() combines them, or uses the rating when no category is given.
 */
#include "feedback_rules.h"

#include "json_input.h"
#include "text_util.h"

#include <algorithm>

namespace backend {

namespace {

// A NULL, a non-text value or text that does not parse gives the fallback, so a damaged column
// does not make the row unreadable.
Json parseJson(const SqlValue &value, Json fallback)
{
    if (const auto *text = std::get_if<std::string>(&value)) {
        JsonInput parsed = parseJsonInput(*text);
        if (parsed.value) {
            return std::move(*parsed.value);
        }
    }
    return fallback;
}

std::optional<std::string> optionalText(const SqlValue &value)
{
    if (const auto *text = std::get_if<std::string>(&value)) {
        return *text;
    }
    return std::nullopt;
}

} // namespace

bool isCategory(const std::string &id)
{
    return std::any_of(kCategories.begin(), kCategories.end(), [&](const char *c) { return id == c; });
}

const char *feedbackColumnsSql()
{
    // readFeedbackRow() reads by position, so a change of order here needs the same change there.
    return "\"id\", \"restaurant_id\", \"table_id\", \"rating\", \"comment\", \"tags\", \"negative_tags\", "
           "\"ai_analysis\", \"created_at\"";
}

FeedbackRow readFeedbackRow(const std::vector<SqlValue> &row)
{
    FeedbackRow out;
    // The two ids must be text: std::get throws on any other type, while the columns below
    // tolerate NULL.
    out.id = std::get<std::string>(row.at(0));
    out.restaurantId = std::get<std::string>(row.at(1));
    out.tableId = optionalText(row.at(2));
    if (const auto *rating = std::get_if<std::int64_t>(&row.at(3))) {
        out.rating = *rating;
    }
    out.comment = optionalText(row.at(4));
    out.tags = parseJson(row.at(5), Json::array());
    out.negativeTags = parseJson(row.at(6), Json::array());
    out.aiAnalysis = parseJson(row.at(7), nullptr);
    if (const auto *created = std::get_if<std::int64_t>(&row.at(8))) {
        out.createdAt = *created;
    }
    return out;
}

bool listHas(const Json &list, const std::string &category)
{
    if (!list.is_array()) {
        return false;
    }
    return std::any_of(list.begin(), list.end(),
                       [&](const Json &item) { return item.is_string() && item == category; });
}

// Checks every level and type before reading it, because operator[] on a const Json requires the
// key to exist. Whatever is missing or of the wrong type keeps the Verdict's default.
Verdict verdictFor(const FeedbackRow &row, const std::string &category)
{
    Verdict verdict;
    if (!row.aiAnalysis.is_object() || !row.aiAnalysis.contains("categories")) {
        return verdict;
    }
    const Json &categories = row.aiAnalysis["categories"];
    if (!categories.is_object() || !categories.contains(category) || !categories[category].is_object()) {
        return verdict;
    }
    const Json &entry = categories[category];
    verdict.mentioned =
        entry.contains("mentioned") && entry["mentioned"].is_boolean() && entry["mentioned"].get<bool>();
    if (entry.contains("polarity") && entry["polarity"].is_string()) {
        const std::string polarity = entry["polarity"].get<std::string>();
        // Any other word is dropped, so callers need to compare with these three values or empty.
        if (polarity == "positive" || polarity == "negative" || polarity == "mixed") {
            verdict.polarity = polarity;
        }
    }
    if (entry.contains("confidence") && entry["confidence"].is_number()) {
        verdict.confidence = entry["confidence"].get<double>();
    }
    if (entry.contains("evidence") && entry["evidence"].is_string()) {
        verdict.evidence = entry["evidence"].get<std::string>();
    }
    return verdict;
}

// A negative tag is enough by itself. Otherwise the analysis must mention the category as negative
// or mixed; a polarity without a mention does not count.
bool hasNegativeIssueSignal(const FeedbackRow &row, const std::string &category)
{
    if (listHas(row.negativeTags, category)) {
        return true;
    }
    const Verdict verdict = verdictFor(row, category);
    return verdict.mentioned && (verdict.polarity == "negative" || verdict.polarity == "mixed");
}

bool isRelevant(const FeedbackRow &row, const std::string &category)
{
    return listHas(row.tags, category) || listHas(row.negativeTags, category) || verdictFor(row, category).mentioned;
}

bool isScope(const std::string &scope)
{
    return scope == "all" || scope == "positiveOnly" || scope == "neutralOnly" || scope == "negativeOnly"
           || scope == "issueEvidence";
}

// Without a category the rating decides: 4 and up is positive, 3 neutral, 2 and below negative. An
// unknown scope matches like "all", so isScope() is the place to reject it.
bool matchesScope(const FeedbackRow &row, const std::optional<std::string> &category, const std::string &scope)
{
    if (!category) {
        if (scope == "positiveOnly") {
            return row.rating >= 4;
        }
        if (scope == "neutralOnly") {
            return row.rating == 3;
        }
        if (scope == "negativeOnly") {
            return row.rating <= 2;
        }
        if (scope == "issueEvidence") {
            return std::any_of(kCategories.begin(), kCategories.end(),
                               [&](const char *c) { return hasNegativeIssueSignal(row, c); });
        }
        return true;
    }
    const std::string &c = *category;
    if (!isRelevant(row, c)) {
        return false;
    }
    const Verdict verdict = verdictFor(row, c);
    // Both can be true at once: a category in tags whose verdict is negative matches positiveOnly
    // as well as negativeOnly. A mixed verdict without tags matches neither, but does match
    // neutralOnly and issueEvidence.
    const bool positive = listHas(row.tags, c) || (verdict.mentioned && verdict.polarity == "positive");
    const bool negative = listHas(row.negativeTags, c) || (verdict.mentioned && verdict.polarity == "negative");
    if (scope == "positiveOnly") {
        return positive;
    }
    if (scope == "negativeOnly") {
        return negative;
    }
    if (scope == "neutralOnly") {
        // Mentioned without a clear direction: mixed or no polarity, and no tick either way.
        return !listHas(row.tags, c) && !listHas(row.negativeTags, c) && verdict.mentioned
               && (verdict.polarity == "mixed" || verdict.polarity.empty());
    }
    if (scope == "issueEvidence") {
        return hasNegativeIssueSignal(row, c);
    }
    return true;
}

// Prefers the analysis's quote for this category; if that is missing or blank, the whole comment
// stands in, and without a comment the result is empty.
std::string evidenceQuote(const FeedbackRow &row, const std::string &category)
{
    const std::string evidence = trimmedText(verdictFor(row, category).evidence);
    if (!evidence.empty()) {
        return evidence;
    }
    return row.comment ? trimmedText(*row.comment) : std::string();
}

} // namespace backend
