#pragma once

#include <nlohmann/json.hpp>

#include <QString>
#include <QStringList>

// The reply of the weekly summary generation as the console keeps it.
struct WeeklySummaryGenerationResult {
    qint64 generatedCount = 0;
    qint64 failedCount = 0;
    // The text "reason" of each item of "results", in order.
    QStringList reasons;

    // The counts ("generatedCount", "skippedCount", "failedCount") must be numbers or null and "results" an
    // array or null, else ZFormatException. An item without a text "reason" adds nothing (its generation may
    // well have succeeded).
    static WeeklySummaryGenerationResult fromJson(const nlohmann::json &reply);

    // Nothing generated or failed, because everything was generated already.
    bool isAlreadyUpToDate() const;
    // Nothing generated or failed, because a period had no feedback.
    bool hadNoEligibleFeedback() const;

    friend bool operator==(const WeeklySummaryGenerationResult &, const WeeklySummaryGenerationResult &) = default;
};
