#pragma once

#include "database.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// How the server reads feedback rows: categories, the AI verdicts, the negative issue signal and the
// sentiment scopes of the feed.
namespace backend {

using Json = nlohmann::ordered_json;

inline constexpr std::array<const char *, 5> kCategories = {"food", "drinks", "service", "atmosphere", "value"};

bool isCategory(const std::string &id);

struct FeedbackRow {
    std::string id;
    std::string restaurantId;
    std::optional<std::string> tableId;
    std::int64_t rating = 0;
    std::optional<std::string> comment;
    Json tags = Json::array();
    Json negativeTags = Json::array();
    Json aiAnalysis; // null when absent
    std::int64_t createdAt = 0;
};

struct Verdict {
    bool mentioned = false;
    std::string polarity; // "positive", "negative", "mixed" or ""
    double confidence = 0.0;
    std::string evidence;
};

// The column list matching readFeedbackRow, for SELECT statements.
const char *feedbackColumnsSql();
FeedbackRow readFeedbackRow(const std::vector<SqlValue> &row);

bool listHas(const Json &list, const std::string &category);
Verdict verdictFor(const FeedbackRow &row, const std::string &category);
// The category is a negative tag, or the AI mentions it with a negative or mixed polarity.
bool hasNegativeIssueSignal(const FeedbackRow &row, const std::string &category);
// The category stands in a tag list or the AI mentions it.
bool isRelevant(const FeedbackRow &row, const std::string &category);
// Whether a row belongs to a sentiment scope ("all", "positiveOnly", "neutralOnly", "negativeOnly",
// "issueEvidence"), optionally narrowed to one category.
bool matchesScope(const FeedbackRow &row, const std::optional<std::string> &category, const std::string &scope);
bool isScope(const std::string &scope);

// The quote behind a negative signal: the AI evidence, else the comment; trimmed; "" when there is none.
std::string evidenceQuote(const FeedbackRow &row, const std::string &category);

} // namespace backend
