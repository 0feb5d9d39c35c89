#pragma once

#include <nlohmann/json.hpp>

#include <QString>

#include <optional>

// What a summary text may carry besides prose: older backends wrote a JSON object with "summary_text", "topics"
// and "highlights" into the text column, sometimes inside a Markdown code fence, sometimes cut off or otherwise
// malformed. tryParse takes what it can and never fails.
struct EmbeddedSummaryPayload {
    QString summaryText;
    nlohmann::json topics = nlohmann::json::array();
    nlohmann::json highlights = nlohmann::json::array();

    // None for prose: a text counts only when, trimmed, it starts with "{" or a code fence, or names the member
    // "summary_text" in quotes. A fenced or bare object is read whole; anything else that fails to decode goes
    // to recoverFromMalformedJson.
    static std::optional<EmbeddedSummaryPayload> tryParse(const QString &raw);
    // The members that can still be cut out of a broken object; none when none of the three can.
    static std::optional<EmbeddedSummaryPayload> recoverFromMalformedJson(const QString &raw);

    // The string value of the first "summary_text" member, JSON escapes decoded (only \" and \n when the value
    // holds escapes JSON does not allow).
    static std::optional<QString> extractJsonStringField(const QString &raw);
    // The array value of the first member `name`, when it is a complete, valid JSON array.
    static std::optional<nlohmann::json> extractJsonArrayField(const QString &raw, const QString &name);
    // The text from `start` (an opening "[") to its matching "]", brackets inside strings left alone; none when
    // the text ends first.
    static std::optional<QString> extractBalancedSection(const QString &text, qsizetype start);
};
