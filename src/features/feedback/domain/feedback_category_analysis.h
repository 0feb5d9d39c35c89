#pragma once

#include <nlohmann/json.hpp>

#include <QString>

#include <optional>

// The tone in which a comment speaks about a category; `none` for anything the analyser did not say.
enum class FeedbackPolarity {
    positive,
    negative,
    mixed,
    none,
};

// The AI verdict on one category of one feedback. Immutable value record; equal when all four fields are equal.
class FeedbackCategoryAnalysis {
public:
    // The verdict where the analysis says nothing: not mentioned, no polarity, confidence 0.0, no evidence.
    FeedbackCategoryAnalysis() = default;
    FeedbackCategoryAnalysis(bool mentioned, FeedbackPolarity polarity, double confidence,
                             std::optional<QString> evidence);

    // Reads one category entry of the stored analysis: "mentioned" counts only as the JSON value true;
    // "polarity" is "positive", "negative" or "mixed" exactly, anything else `none`; "confidence" and
    // "evidence" may be absent or null. A present "polarity" or "evidence" that is not a text, or a
    // "confidence" that is not a number, fails with ZFormatException.
    static FeedbackCategoryAnalysis fromJson(const nlohmann::json &object);

    bool mentioned() const { return _mentioned; }
    FeedbackPolarity polarity() const { return _polarity; }
    double confidence() const { return _confidence; }
    const std::optional<QString> &evidence() const { return _evidence; }

    friend bool operator==(const FeedbackCategoryAnalysis &, const FeedbackCategoryAnalysis &) = default;

private:
    bool _mentioned = false;
    FeedbackPolarity _polarity = FeedbackPolarity::none;
    double _confidence = 0.0;
    std::optional<QString> _evidence;
};
