#pragma once

#include <nlohmann/json.hpp>

#include <QString>

#include <optional>

// One problem or opportunity that an AI summary names. An immutable value; equal when all four fields are.
struct AISummaryHighlight {
    QString summary;
    // "problem" or "opportunity"; only these two exact texts put a highlight in either list.
    QString type = QStringLiteral("problem");
    // "low", "medium" or "high" as written; nothing is checked.
    QString severity = QStringLiteral("medium");
    std::optional<QString> category;

    // Absent or null members keep the defaults above; a member that is not text fails with ZFormatException.
    static AISummaryHighlight fromJson(const nlohmann::json &object);

    bool isProblem() const { return type == QLatin1String("problem"); }
    bool isOpportunity() const { return type == QLatin1String("opportunity"); }

    friend bool operator==(const AISummaryHighlight &, const AISummaryHighlight &) = default;
};
