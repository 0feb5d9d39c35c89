#pragma once

#include <nlohmann/json.hpp>

#include <QString>

#include <optional>

// One recurring topic of an AI summary. An immutable value; equal when all four fields are.
struct AISummaryTopic {
    QString label;
    // A category id such as "service", as the backend wrote it; nothing is checked.
    std::optional<QString> category;
    // "positive", "negative", "mixed", ... as written.
    std::optional<QString> polarity;
    qint64 mentionCount = 0;

    // The label is the first of "label", "topic" and "name" that is present and not null (empty when none is);
    // "mention_count" is a number with its fraction cut off, 0 when absent. A member of the wrong kind fails with
    // ZFormatException.
    static AISummaryTopic fromJson(const nlohmann::json &object);

    friend bool operator==(const AISummaryTopic &, const AISummaryTopic &) = default;
};
